/*
 * Checks what the copy commands put on the system clipboard. Each test writes a settings file,
 * starts a rig on it with a real QtClipboard, measures lines and outlines in tablet counts, and
 * sends menu commands to the session. The result is then read back through Qt's own clipboard
 * object rather than through the class under test. Since the system clipboard is shared by the
 * whole process, the tests put a marker text on it before the step they judge.
 */
#include "../HistorySessionRig.h"
#include "platform/qt/ui/QtClipboard.h"
#include "shell/history/HistoryWindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace kestrava {
namespace {

using testing::HistorySessionRig;

// 1:1 on a tablet of 10 lines per mm: one count is 0.1 mm, so 10000 counts make a metre.
const std::string MeasuringIni = "[Main]\r\nScale=1\r\nResolution=10\r\nLPI_or_LPMM=LPMM\r\nShowInitHelp=NO\r\n";
// Marker placed before a command: finding it afterwards means nothing was copied, and finding
// anything else means the command wrote it.
const std::string Untouched = "left alone";

std::string OnClipboard() { return QGuiApplication::clipboard()->text().toStdString(); }
void PutOnClipboard(const std::string& text) { QGuiApplication::clipboard()->setText(QString::fromStdString(text)); }

// Turns the bare LF that Qt's text boxes return into the CR LF expected on the clipboard. The
// input must not hold CR LF already, or the CR would be doubled.
std::string WithCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Runs of the program on one settings file, copying to the system clipboard.
class ClipboardTest : public ::testing::Test {
protected:
    // Writes the settings file afresh, so whatever an earlier run saved is gone. The extra keys
    // land at the end of the [Main] section and each needs its own CR LF.
    std::unique_ptr<HistorySessionRig> Run(const std::string& extraKeys = "") {
        testing::WriteTextFile(ini_, MeasuringIni + extraKeys);
        return std::make_unique<HistorySessionRig>(ini_, clipboard_);
    }
    std::string SavedFile() const { return testing::ReadTextFile(ini_); }

    // Declared before ini_, whose initialiser asks it for the path.
    QTemporaryDir dir_;
    std::string ini_ = dir_.filePath(QStringLiteral("Kestrava.Ini")).toStdString();
    QtClipboard clipboard_;
};

// One row of the copy test: Measure drives the run, including Start where the case needs it, then
// Item is sent and Placed is the exact text expected.
struct CopyCase {
    const char* What;
    std::string Keys; // added to the settings file
    std::function<void(HistorySessionRig&)> Measure;
    const char* Item;
    const char* Placed;
};

TEST_F(ClipboardTest, CopyDataPlacesTheTotalOrElseTheLastFigure) {
    const CopyCase cases[] = {
        {"nothing measured", "", [](HistorySessionRig&) {}, "MnuPasteL", "0.00"},
        {"a total of 0.005 does not count; the last line of 12.345 does", "",
         [](HistorySessionRig& run) {
             run.Start();
             run.Line({{1000, 1000}, {1050, 1000}}); // 0.005 m
             // Add moves 0.005 into the total. The next line is not added, so it stays the last
             // figure: 123450 counts are 12.345 m, and the copy reads 12.35 because 0.005 is too
             // small to count as a total.
             run.S().Command("MnuAdd");
             run.Line({{1000, 1000}, {124450, 1000}}); // 12.345 m
         },
         "MnuPasteL", "12.35"},
        {"an outline of 20 subtracted", "",
         [](HistorySessionRig& run) {
             run.Start();
             run.Outline({{1000, 1000}, {41000, 1000}, {41000, 51000}, {1000, 51000}}); // 4 m by 5 m
             // Subtracting from an empty total leaves -20, and a negative total still wins over
             // the last figure, which is 20.
             run.S().Command("MnuSubtract");
         },
         "MnuPasteA", "-20.00"},
        {"a total of two outlines wins over the last", "Depth=0.5\r\n",
         [](HistorySessionRig& run) {
             run.Start();
             run.Outline({{1000, 1000}, {41000, 1000}, {41000, 51000}, {1000, 51000}}); // 20, volume 10
             run.S().Command("MnuAdd");
             run.Outline({{1000, 1000}, {21000, 1000}, {21000, 21000}, {1000, 21000}}); // 4, volume 2
             // The total is 10 + 2 = 12. Had the last outline been taken instead, the text would
             // be 0.50, from 1 at a depth of 0.5.
             run.S().Command("MnuAdd");
             run.Outline({{1000, 1000}, {11000, 1000}, {11000, 11000}, {1000, 11000}}); // 1, not added
         },
         "MnuPasteV", "12.00"},
        {"a rate on area after a line: the derived box's text as is", "",
         [](HistorySessionRig& run) {
             run.Start();
             run.Line({{1000, 1000}, {31000, 1000}});
         },
         "MnuPasteC", "n/a"},
        {"a rate on length after a line: the derived box's number", "Rate=2.5\r\nRatePer=Length\r\n",
         [](HistorySessionRig& run) {
             run.Start();
             run.Line({{1000, 1000}, {31000, 1000}}); // 3 m, 7.5
         },
         "MnuPasteC", "7.50"},
        {"no cut and fill", "", [](HistorySessionRig& run) { run.Start(); }, "MnuPasteCF", "0.00"},
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.What);
        auto run = Run(c.Keys);
        c.Measure(*run);
        // Set after measuring, because a finished figure can itself be copied automatically once
        // Start has run.
        PutOnClipboard(Untouched);
        run->S().Command(c.Item);
        EXPECT_EQ(OnClipboard(), c.Placed);
        // Plain text alone goes to the clipboard.
        EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->formats(), QStringList{QStringLiteral("text/plain")});
    }
}

TEST_F(ClipboardTest, HistoryCopiesPlaceExactlyWhatEachWindowShows) {
    auto run = Run("Depth=0.5\r\n");
    run->Start();
    run->Line({{1000, 1000}, {11000, 1000}});                                       // A: 1 m
    run->Outline({{1000, 1000}, {41000, 1000}, {41000, 51000}, {1000, 51000}}); // B: 20, volume 10
    PutOnClipboard(Untouched);
    run->S().Command("MnuPasteAllL");
    // The outline enters the length history with its perimeter, 2 x (4 + 5) = 18.
    EXPECT_EQ(OnClipboard(), "M\r\nA:1.0 \r\nB:18.0 \r\n") << "the header and every line, each ended by CR LF";

    const struct {
        const char* Item;
        HistoryKind Kind;
    } copies[] = {{"MnuPasteAllL", HistoryKind::Length},
                  {"MnuPasteAllA", HistoryKind::Area},
                  {"MnuPasteAllV", HistoryKind::Volume},
                  {"MnuPasteAllCF", HistoryKind::CutFill},
                  {"MnuPasteAllCost", HistoryKind::Cost}};
    for (const auto& copy : copies) {
        SCOPED_TRACE(copy.Item);
        // Reset for each command, so that one which copies nothing cannot pass on the text left by
        // the command before.
        PutOnClipboard(Untouched);
        run->S().Command(copy.Item);
        const std::string shown = run->Window(copy.Kind).HistoryBox().toPlainText().toStdString();
        // Two empty texts would compare equal below and prove nothing.
        EXPECT_FALSE(shown.empty());
        EXPECT_EQ(OnClipboard(), WithCrLf(shown));
    }
}

TEST_F(ClipboardTest, AutoCopyPlacesTheCheckedKindAfterEachFigure) {
    auto run = Run("Depth=0.5\r\n");
    run->Start();
    EXPECT_TRUE(run->Model().Checked("MnuAutoPasteA")) << "Start chooses Areas";
    PutOnClipboard(Untouched);
    run->Outline({{1000, 1000}, {101000, 1000}, {101000, 121000}, {1000, 121000}}); // 10 m by 12 m
    EXPECT_EQ(OnClipboard(), "120.00");

    // Choosing one kind unchecks the other, so a single figure is copied after each measurement.
    run->S().Command("MnuAutoPasteV");
    EXPECT_FALSE(run->Model().Checked("MnuAutoPasteA"));
    run->Outline({{1000, 1000}, {101000, 1000}, {101000, 121000}, {1000, 121000}});
    EXPECT_EQ(OnClipboard(), "60.00") << "120 at a depth of 0.5";
    PutOnClipboard(Untouched);
    run->Line({{1000, 1000}, {31000, 1000}});
    EXPECT_EQ(OnClipboard(), Untouched) << "a line has no volume to copy";

    run->S().Command("MnuAutoPasteL");
    run->Line({{1000, 1000}, {31000, 1000}});
    EXPECT_EQ(OnClipboard(), "3.00");
    // 2 x (10 + 12) = 44.
    run->Outline({{1000, 1000}, {101000, 1000}, {101000, 121000}, {1000, 121000}});
    EXPECT_EQ(OnClipboard(), "44.00") << "an outline's perimeter";
}

TEST_F(ClipboardTest, ClickingTheCheckedAutoCopyItemLeavesNoneAndTheClipboardAlone) {
    auto run = Run();
    const char* const items[] = {"MnuAutoPasteL", "MnuAutoPasteA", "MnuAutoPasteV", "MnuAutoPasteC"};
    auto checkedCount = [&] {
        int n = 0;
        for (const char* item : items) n += run->Model().Checked(item) ? 1 : 0;
        return n;
    };
    run->Start();
    // Start has already checked Areas, so the choice is moved away first; the next command then
    // checks Areas again, and the one after that clears it.
    run->S().Command("MnuAutoPasteV");
    run->S().Command("MnuAutoPasteA");
    EXPECT_EQ(checkedCount(), 1);
    run->S().Command("MnuAutoPasteA");
    EXPECT_EQ(checkedCount(), 0);

    PutOnClipboard(Untouched);
    run->Outline({{1000, 1000}, {101000, 1000}, {101000, 121000}, {1000, 121000}});
    run->Line({{1000, 1000}, {31000, 1000}});
    EXPECT_EQ(OnClipboard(), Untouched);
}

TEST_F(ClipboardTest, TheAutoCopyChoiceIsNotSaved) {
    {
        auto run = Run();
        run->Start();
        run->S().Exit();
    }
    const std::string withAreas = SavedFile();
    {
        // Run puts the starting settings back, so the two saved files can differ just by what the
        // runs did, here the choice of Volumes.
        auto run = Run();
        run->Start();
        run->S().Command("MnuAutoPasteV");
        run->S().Exit();
    }
    EXPECT_EQ(SavedFile(), withAreas);

    // Built directly, since Run would overwrite the file that the second run has just saved.
    HistorySessionRig next(ini_, clipboard_);
    for (const char* item : {"MnuAutoPasteL", "MnuAutoPasteA", "MnuAutoPasteV", "MnuAutoPasteC"})
        EXPECT_FALSE(next.Model().Checked(item)) << item << " is unchecked at load";
    next.Start();
    EXPECT_TRUE(next.Model().Checked("MnuAutoPasteA"));
    EXPECT_FALSE(next.Model().Checked("MnuAutoPasteV"));
}

} // namespace
} // namespace kestrava
