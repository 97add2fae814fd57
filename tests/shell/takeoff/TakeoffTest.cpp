#include "DrawingMaker.h"
#include "../MainWindowFakes.h"
#include "../SessionPresses.h"
#include "../ShellTestApp.h"
#include "core/session/Session.h"
#include "platform/TempDir.h"
#include "shell/drawing/DrawingCommands.h"
#include "shell/plan/DrawingLayer.h"
#include "shell/takeoff/FiguresWindow.h"
#include "shell/history/HistoryWindow.h"
#include "shell/history/HistoryWindows.h"
#include "shell/main/MainWindow.h"
#include "shell/plan/PlanWidget.h"
#include "shell/takeoff/TakeoffShell.h"
#include "support/FakeClipboard.h"
#include "support/FakeClock.h"
#include "support/FakeDialogs.h"
#include "support/FakeSerialPort.h"

#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QStandardPaths>
#include <QSet>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace kestrava {
namespace {

using testing::FakeClipboard;
using testing::FakeClock;
using testing::FakeDialogs;
using testing::FakeHelp;
using testing::FakeSerialPort;
using testing::FakeSound;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// 1:100 at 10 lines per mm: one count is 0.01 m. Depth 1 m for cut and fill.
const char* const Ini = "[Main]\r\nScale=100\r\nResolution=10\r\nLPI_or_LPMM=LPMM\r\nDepth=1\r\n"
                        "ShowInitHelp=NO\r\nBeeps=OFF\r\n";

QString Q(const std::string& text) { return QString::fromStdString(text); }

// What a user sees of a job: every box and history a job restores, the history windows, the figures
// list, the points of the plan and the labels.
struct Seen {
    std::map<std::string, std::string> Controls;
    std::vector<std::string> Histories;
    std::vector<std::vector<std::string>> List;
    std::vector<std::string> Plan;
    std::vector<std::string> Labels;
    bool operator==(const Seen&) const = default;
};

class TakeoffTest : public ::testing::Test, protected testing::MainWindowFakes {
protected:
    TakeoffTest() { test::ShellTestApp(); }
    ~TakeoffTest() override { window_.reset(); }

    MainWindow& Start() {
        window_.reset();
        WriteFile(dir_.File("Kestrava.Ini"), Ini);
        const MainWindowServices services = Services([this] { ++ended_; });
        window_ = std::make_unique<MainWindow>(dir_.File("Kestrava.Ini"), services);
        window_->show();
        return *window_;
    }
    Session& S() { return window_->GetSession(); }
    TakeoffShell& T() { return window_->Takeoff(); }
    // Print Report into a folder of its own: the one PDF it writes, empty (and a failure) when not one.
    QString PrintReport() {
        QDir().mkpath(Path("reports"));
        T().ReportDestination = {false, Path("reports")};
        window_->RunCommand("MnuPrintReport");
        const QStringList pdfs = QDir(Path("reports")).entryList({QStringLiteral("*.pdf")});
        EXPECT_EQ(pdfs.size(), 1);
        return pdfs.size() == 1 ? QDir(Path("reports")).filePath(pdfs[0]) : QString();
    }
    // The PDF's text as pdftotext gives it, laid out as on the page or in reading order.
    static QString PdfText(const QString& pdf, bool layout = true) {
        QStringList args{pdf, QStringLiteral("-")};
        if (layout) args.prepend(QStringLiteral("-layout"));
        QProcess tool;
        tool.start(QStringLiteral("pdftotext"), args);
        EXPECT_TRUE(tool.waitForFinished(30000));
        return QString::fromUtf8(tool.readAllStandardOutput());
    }
    void Click(double x, double y, int button = 1) { testing::Press(S(), x, y, button); }
    void Square(double x, double y, double side) { testing::PressSquare(S(), x, y, side); }
    // A two-page PDF, both pages opened at once as sheets: page 2 at 1:50 and page 1 at 1:100, a 100 mm
    // square traced on each (5 m and 10 m a side); page 1 is shown.
    void TwoPagesEachWithASquare() {
        drawing_maker::Sheet set;
        set.Pages = 2;
        ASSERT_TRUE(drawing_maker::WritePdf(Path("set.pdf"), set));
        Start();
        window_->Drawings().SetQuestions(
            {{}, [](const drawing_file::Probe&, const QString&) { return std::vector<int>{0, 1}; }, {}});
        S().Command("Command1");
        ASSERT_TRUE(window_->Drawings().Open(Path("set.pdf")));
        S().Command("MnuScale1_5");
        Square(600, 500, 1000);
        ASSERT_TRUE(S().ShowSheet(0));
        S().Command("MnuScale1_6");
        Square(600, 500, 1000);
    }
    // Figures of every kind, a label, totals with an add and a subtract, a cut and fill run, a deletion.
    void TraceAJob() {
        S().Command("Command1");
        Square(100, 100, 1000); // A: 100 Sq.M
        S().Command("MnuAdd");
        S().Command("MnuLengthMode");
        Click(100, 2000);
        Click(1350, 2000);
        Click(1350, 2000, 2); // B: a line of 12.5 M
        S().Command("MnuAdd");
        S().Command("MnuLengthMode");
        for (auto [px, py] : {std::pair{2000.0, 100.0}, {3000.0, 1100.0}, {3000.0, 100.0}, {2000.0, 500.0}, {2000.0, 100.0}})
            Click(px, py); // C: a figure-eight, flagged
        S().Command("MnuSubtract");
        Square(3500, 2000, 300); // D, deleted below
        S().Command("MnuAdd");
        S().SelectFigure('D');
        S().Command("MnuDeleteFigure");
        S().Command("MnuCFStart");
        Square(100, 2500, 400); // E: base contour
        Square(150, 2550, 300); // F: next contour
        dialogs_.InputAnswers.push_back(std::string("Gate \u00e9"));
        S().Command("MnuLabel");
        Click(2500, 2500);
    }
    Seen Look() {
        Seen seen;
        for (const std::string& name : JobControlNames()) seen.Controls[name] = S().Model().Text(name);
        for (HistoryKind kind : AllHistoryKinds)
            seen.Histories.push_back(window_->Histories().Window(kind)->HistoryBox().toPlainText().toStdString());
        QTableWidget& table = T().Figures().Table();
        for (int r = 0; r < table.rowCount(); ++r) {
            std::vector<std::string> row;
            for (int c = 0; c < table.columnCount(); ++c) row.push_back(table.item(r, c)->text().toStdString());
            seen.List.push_back(row);
        }
        for (const auto& p : S().Points().Points())
            seen.Plan.push_back(std::to_string(p.X) + "," + std::to_string(p.Y) + (p.End ? " end " : "") +
                                std::to_string(p.Letter));
        for (const auto& l : S().Labels().Labels())
            seen.Labels.push_back(std::to_string(l.X) + "," + std::to_string(l.Y) + " " + l.Text);
        return seen;
    }
    QString Path(const char* name) { return Q(dir_.File(name)); }
    // The job's text with its time stamp taken out.
    static std::string Content(const std::string& text) {
        QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
        o.remove(QStringLiteral("saved"));
        return QJsonDocument(o).toJson().toStdString();
    }
    int Column(const char* title) {
        QTableWidget& table = T().Figures().Table();
        for (int c = 0; c < table.columnCount(); ++c)
            if (table.horizontalHeaderItem(c)->text().startsWith(QString::fromUtf8(title))) return c;
        ADD_FAILURE() << "no column " << title;
        return 0;
    }

    TempDir dir_;
    int ended_ = 0;
    std::unique_ptr<MainWindow> window_;
};

TEST_F(TakeoffTest, SaveQuitStartOpenShowsTheSameJob) {
    Start();
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Kestrava Professional"));
    TraceAJob();
    const Seen before = Look();
    ASSERT_EQ(before.List.size(), 5u); // A, B, C, E, F
    EXPECT_EQ(before.Controls.at("TxtAccumA"), "70.0"); // A 100 - C 30; D was deleted
    ASSERT_TRUE(T().Jobs().SaveTo(Path("site-a.kestrava")));
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Kestrava Professional - site-a.kestrava"));
    EXPECT_FALSE(T().Jobs().Modified());

    S().Command("MnuExit"); // nothing changed since the save: no question
    EXPECT_EQ(ended_, 1);
    Start();
    EXPECT_NE(Look(), before);
    ASSERT_TRUE(T().Jobs().OpenFile(Path("site-a.kestrava")));
    EXPECT_EQ(Look(), before);
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Kestrava Professional - site-a.kestrava"));
    EXPECT_TRUE(dialogs_.Messages().empty() || dialogs_.Messages().back().find("job") == std::string::npos);
    // Saved again, the job file says the same as before.
    ASSERT_TRUE(T().Jobs().SaveTo(Path("again.kestrava")));
    EXPECT_EQ(Content(ReadFile(dir_.File("again.kestrava"))), Content(ReadFile(dir_.File("site-a.kestrava"))));
    // The totals go on from where they were.
    S().Command("Command1");
    Square(3500, 100, 500);
    S().Command("MnuAdd");
    EXPECT_EQ(S().Model().Text("TxtAccumA"), "95.0");
    EXPECT_EQ(T().Figures().Table().item(5, 0)->text(), QStringLiteral("G"));
}

// The last figure's plus-minus and its tooltip come back with the job, beside the values they belong to.
TEST_F(TakeoffTest, AReopenedJobShowsTheLastFiguresPlusMinus) {
    Start();
    S().Command("Command1");
    Square(100, 100, 1000);
    const std::string box = S().Model().Text("TxtPlusMinus"), tip = S().Model().Text("TipPlusMinus");
    ASSERT_FALSE(box.empty());
    ASSERT_TRUE(T().Jobs().SaveTo(Path("site-a.kestrava")));
    S().Command("MnuExit");
    Start();
    ASSERT_TRUE(T().Jobs().OpenFile(Path("site-a.kestrava")));
    EXPECT_EQ(S().Model().Text("TxtPlusMinus"), box);
    EXPECT_EQ(S().Model().Text("TipPlusMinus"), tip);
    // And it is the figure's own: it goes to feet and back like the values.
    S().Command("MnuUnits1_1");
    EXPECT_NE(S().Model().Text("TxtPlusMinus").find("Sq.Ft"), std::string::npos);
    S().Command("MnuUnits1_0");
    EXPECT_EQ(S().Model().Text("TxtPlusMinus"), box);
}

TEST_F(TakeoffTest, DamagedForeignAndFutureJobsAreRefusedAndNothingIsLost) {
    Start();
    TraceAJob();
    ASSERT_TRUE(T().Jobs().SaveTo(Path("good.kestrava")));
    std::string text = ReadFile(dir_.File("good.kestrava"));
    WriteFile(dir_.File("damaged.kestrava"), text.substr(0, text.size() / 2));
    QJsonObject future = QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
    future[QStringLiteral("version")] = 3;
    WriteFile(dir_.File("future.kestrava"), QJsonDocument(future).toJson().toStdString());
    WriteFile(dir_.File("other.kestrava"), "{\"format\": \"something else\", \"version\": 1}");
    QJsonObject noResults = future;
    noResults[QStringLiteral("version")] = 1;
    noResults.remove(QStringLiteral("results"));
    WriteFile(dir_.File("partial.kestrava"), QJsonDocument(noResults).toJson().toStdString());

    Start();
    S().Command("Command1");
    Square(100, 100, 500);
    const Seen before = Look();
    T().Jobs().Ask().AskKeep = [](const QString&) { return JobCommands::Keep::Discard; };
    struct Case {
        const char* File;
        const char* Reason;
    } cases[] = {{"damaged.kestrava", "it is not a readable job file"},
                 {"future.kestrava", "it was saved by a newer Kestrava (job format 3); this one reads job formats up to 2"},
                 {"other.kestrava", "it is not a Kestrava job"},
                 {"partial.kestrava", "the field \"results\" is missing"},
                 {"missing.kestrava", "No such file"}};
    for (const Case& c : cases) {
        dialogs_.Log.clear();
        EXPECT_FALSE(T().Jobs().OpenFile(Path(c.File))) << c.File;
        ASSERT_EQ(dialogs_.Messages().size(), 1u) << c.File;
        const std::string message = dialogs_.Messages()[0];
        EXPECT_NE(message.find("Kestrava could not open the job " + dir_.File(c.File)), std::string::npos) << message;
        EXPECT_NE(message.find(c.Reason), std::string::npos) << message;
        EXPECT_NE(message.find("The job in use stays as it was."), std::string::npos);
        EXPECT_EQ(Look(), before) << c.File;
        EXPECT_EQ(window_->windowTitle(), QStringLiteral("Kestrava Professional"));
    }
}

TEST_F(TakeoffTest, AJobWhoseDrawingIsGoneAsksBeforeOpening) {
    Start();
    TraceAJob();
    ASSERT_TRUE(T().Jobs().SaveTo(Path("plain.kestrava")));
    QJsonObject job = QJsonDocument::fromJson(QByteArray::fromStdString(ReadFile(dir_.File("plain.kestrava")))).object();
    job[QStringLiteral("drawing")] = QJsonObject{{QStringLiteral("path"), QStringLiteral("plans/site.pdf")},
                                                 {QStringLiteral("page"), 0},
                                                 {QStringLiteral("sha256"), QStringLiteral("00")}};
    WriteFile(dir_.File("drawn.kestrava"), QJsonDocument(job).toJson().toStdString());
    Start();
    dialogs_.Log.clear();
    const Seen empty = Look();
    dialogs_.ChoiceAnswers.push_back(-1); // Cancel
    EXPECT_FALSE(T().Jobs().OpenFile(Path("drawn.kestrava")));
    ASSERT_EQ(dialogs_.Log.size(), 1u);
    EXPECT_NE(dialogs_.Log[0].Text.find("plans/site.pdf of this job cannot be found"), std::string::npos);
    EXPECT_EQ(Look(), empty);
    dialogs_.ChoiceAnswers.push_back(1); // Open Without Drawing
    EXPECT_TRUE(T().Jobs().OpenFile(Path("drawn.kestrava")));
    EXPECT_EQ(T().Figures().Table().rowCount(), 5);
}

// Figures traced past the tablet (as on a drawing's sheet), the drawing gone: the job opened without
// it is shown by its figures, and the messages name files by clean absolute paths.
TEST_F(TakeoffTest, AJobOpenedWithoutItsDrawingIsShownByItsFigures) {
    Start();
    S().Command("Command1");
    Square(5000, 4200, 500);
    Square(6000, 5000, 1000);
    QDir().mkpath(Path("jobs"));
    ASSERT_TRUE(T().Jobs().SaveTo(Path("jobs/plain.kestrava")));
    QJsonObject job =
        QJsonDocument::fromJson(QByteArray::fromStdString(ReadFile(dir_.File("jobs/plain.kestrava")))).object();
    job[QStringLiteral("drawing")] = QJsonObject{{QStringLiteral("path"), QStringLiteral("../drawings/site.pdf")},
                                                 {QStringLiteral("page"), 0},
                                                 {QStringLiteral("sha256"), QStringLiteral("00")}};
    WriteFile(dir_.File("jobs/drawn.kestrava"), QJsonDocument(job).toJson().toStdString());

    Start();
    dialogs_.Log.clear();
    dialogs_.ChoiceAnswers.push_back(1); // Open Without Drawing
    ASSERT_TRUE(T().Jobs().OpenFile(Path("jobs/../jobs/drawn.kestrava")));
    ASSERT_EQ(dialogs_.Messages().size(), 1u);
    EXPECT_NE(dialogs_.Messages()[0].find("The drawing " + dir_.File("drawings/site.pdf") + " of this job cannot be found."),
              std::string::npos)
        << dialogs_.Messages()[0];
    // Both figures in view, and filling it across or up.
    const CountRect v = S().View().Visible();
    EXPECT_LT(v.Left, 5000);
    EXPECT_LT(v.Bottom, 4200);
    EXPECT_GT(v.Right, 7000);
    EXPECT_GT(v.Top, 6000);
    EXPECT_TRUE(2000 / v.Width() > 0.8 || 1800 / v.Height() > 0.8) << v.Width() << " x " << v.Height();

    dialogs_.Log.clear();
    EXPECT_FALSE(T().Jobs().OpenFile(Path("jobs/../missing.kestrava")));
    ASSERT_EQ(dialogs_.Messages().size(), 1u);
    EXPECT_NE(dialogs_.Messages()[0].find("could not open the job " + dir_.File("missing.kestrava") + ": "),
              std::string::npos)
        << dialogs_.Messages()[0];
}

TEST_F(TakeoffTest, TheJobRecordsItsDrawingAndItsRegistrationAndOpensThemAgain) {
    drawing_maker::Sheet sheet;
    sheet.Pages = 2;
    QDir().mkpath(Path("plans"));
    ASSERT_TRUE(drawing_maker::WritePdf(Path("plans/site.pdf"), sheet));
    Start();
    window_->Drawings().SetQuestions({{}, [](const drawing_file::Probe&, const QString&) { return std::vector<int>{1}; }, {}});
    ASSERT_TRUE(window_->Drawings().Open(Path("plans/site.pdf")));
    const PlaneTransform registration{9.5, 0.2, -0.1, -9.8, 120, 2900};
    S().Drawings().Register(registration, 0.12, 4);
    TraceAJob();
    ASSERT_TRUE(T().Jobs().SaveTo(Path("site-a.kestrava")));
    const QJsonObject drawing = QJsonDocument::fromJson(QByteArray::fromStdString(ReadFile(dir_.File("site-a.kestrava"))))
                                    .object()[QStringLiteral("drawing")]
                                    .toObject();
    EXPECT_EQ(drawing[QStringLiteral("path")].toString(), QStringLiteral("plans/site.pdf"));
    EXPECT_EQ(drawing[QStringLiteral("page")].toInt(), 1);
    EXPECT_EQ(drawing[QStringLiteral("sha256")].toString().toStdString(), S().Drawings().State().Sha256);

    Start();
    ASSERT_TRUE(T().Jobs().OpenFile(Path("site-a.kestrava")));
    const DrawingState& d = S().Drawings().State();
    EXPECT_EQ(d.Path, dir_.File("plans/site.pdf"));
    EXPECT_EQ(d.Page, 1);
    EXPECT_TRUE(d.Registered);
    EXPECT_EQ(d.PaperToCounts.A, registration.A);
    EXPECT_EQ(d.PaperToCounts.Ty, registration.Ty);
    EXPECT_EQ(d.RegistrationPoints, 4);
    EXPECT_FALSE(T().Jobs().Modified());
    // A changed drawing is said before anything changes.
    ASSERT_TRUE(drawing_maker::WritePdf(Path("plans/site.pdf"), drawing_maker::Sheet{}));
    Start();
    dialogs_.Log.clear();
    dialogs_.ChoiceAnswers.push_back(-1); // Cancel
    EXPECT_FALSE(T().Jobs().OpenFile(Path("site-a.kestrava")));
    ASSERT_EQ(dialogs_.Log.size(), 1u);
    EXPECT_NE(dialogs_.Log[0].Text.find("has changed since the job was saved"), std::string::npos);
    EXPECT_FALSE(S().Drawings().State().Open());
}

// A job whose drawing moved is opened with the file the user locates; the new place is saved with the
// job. A revised file opens under the takeoff only when the user says so, its figures where they were.
TEST_F(TakeoffTest, AJobsDrawingThatMovedIsLocatedAndARevisedOneOpensOnlyWhenAsked) {
    drawing_maker::Sheet sheet;
    sheet.Pages = 2;
    QDir().mkpath(Path("plans"));
    ASSERT_TRUE(drawing_maker::WritePdf(Path("plans/site.pdf"), sheet));
    sheet.RectangleMm = QRectF(70, 60, 180, 100);
    ASSERT_TRUE(drawing_maker::WritePdf(Path("revised.pdf"), sheet));
    Start();
    window_->Drawings().SetQuestions({{}, [](const drawing_file::Probe&, const QString&) { return std::vector<int>{1}; }, {}});
    ASSERT_TRUE(window_->Drawings().Open(Path("plans/site.pdf")));
    S().Command("MnuScale1_6"); // the sheet's own scale, so that it asks none before the first figure
    TraceAJob();
    ASSERT_TRUE(T().Jobs().SaveTo(Path("site-a.kestrava")));
    const Seen traced = Look();
    ASSERT_EQ(traced.List.size(), 5u);
    const std::string sha = S().Drawings().State().Sha256;
    QDir().mkpath(Path("moved"));
    ASSERT_TRUE(QFile::rename(Path("plans/site.pdf"), Path("moved/site-2.pdf")));

    // The figures, their points and the labels as traced (a reopened job's drawing adds a line to the
    // histories of its own).
    // The Sheet column names the file the figures are now on, or is not there without a drawing.
    const auto WithoutSheet = [](std::vector<std::vector<std::string>> rows) {
        for (auto& row : rows)
            if (row.size() > 1 && row[1].find(".pdf page ") != std::string::npos) row.erase(row.begin() + 1);
        return rows;
    };
    const auto ExpectTheFiguresOf = [this, WithoutSheet](const Seen& seen) {
        const Seen now = Look();
        EXPECT_EQ(WithoutSheet(now.List), WithoutSheet(seen.List));
        EXPECT_EQ(now.Plan, seen.Plan);
        EXPECT_EQ(now.Labels, seen.Labels);
    };
    std::vector<QString> gone;
    std::deque<QString> located;
    const auto locating = [&] {
        T().Jobs().Ask().AskDrawing = [&](const QString& g) {
            gone.push_back(g);
            const QString next = located.front();
            located.pop_front();
            return next;
        };
    };
    // Located where it went: it opens from there, page and figures as saved, and the job asks to be saved.
    Start();
    locating();
    dialogs_.Log.clear();
    dialogs_.ChoiceAnswers = {0};
    located = {Path("moved/site-2.pdf")};
    ASSERT_TRUE(T().Jobs().OpenFile(Path("site-a.kestrava")));
    EXPECT_EQ(gone, std::vector<QString>{QDir(Path("")).filePath(QStringLiteral("plans/site.pdf"))});
    ASSERT_EQ(dialogs_.Log.size(), 1u);
    EXPECT_NE(dialogs_.Log[0].Details.find("Locate..."), std::string::npos);
    EXPECT_EQ(S().Drawings().State().Path, dir_.File("moved/site-2.pdf"));
    EXPECT_EQ(S().Drawings().State().Page, 1);
    EXPECT_EQ(S().Drawings().State().Sha256, sha);
    ExpectTheFiguresOf(traced);
    EXPECT_TRUE(T().Jobs().Modified());
    ASSERT_TRUE(T().Jobs().SaveTo(Path("site-a.kestrava")));
    const QJsonObject drawing = QJsonDocument::fromJson(QByteArray::fromStdString(ReadFile(dir_.File("site-a.kestrava"))))
                                    .object()[QStringLiteral("drawing")]
                                    .toObject();
    EXPECT_EQ(drawing[QStringLiteral("path")].toString(), QStringLiteral("moved/site-2.pdf"));
    EXPECT_EQ(drawing[QStringLiteral("sha256")].toString().toStdString(), sha);
    // Opened again, it is where the job says: nothing is asked.
    Start();
    locating();
    dialogs_.Log.clear();
    ASSERT_TRUE(T().Jobs().OpenFile(Path("site-a.kestrava")));
    EXPECT_TRUE(dialogs_.Log.empty());
    EXPECT_FALSE(T().Jobs().Modified());

    // A revision located: Cancel opens nothing, Open Without Drawing the job alone, Open Over it the
    // takeoff over the revision, its figures as they were traced.
    ASSERT_TRUE(QFile::rename(Path("moved/site-2.pdf"), Path("moved/site-3.pdf")));
    const struct {
        int Answer;
        bool Opens;
        std::string DrawingPath; // empty: none
    } answers[] = {{-1, false, ""}, {1, true, ""}, {0, true, dir_.File("revised.pdf")}};
    for (const auto& a : answers) {
        SCOPED_TRACE(a.Answer);
        Start();
        locating();
        const Seen before = Look();
        dialogs_.Log.clear();
        dialogs_.ChoiceAnswers = {0, a.Answer};
        located = {Path("revised.pdf")};
        EXPECT_EQ(T().Jobs().OpenFile(Path("site-a.kestrava")), a.Opens);
        ASSERT_EQ(dialogs_.Log.size(), 2u);
        EXPECT_NE(dialogs_.Log[1].Text.find("revised.pdf is not the drawing this job was saved with: the drawing was "
                                            "revised"),
                  std::string::npos)
            << dialogs_.Log[1].Text;
        EXPECT_EQ(S().Drawings().State().Open() ? S().Drawings().State().Path : std::string(), a.DrawingPath);
        if (a.Opens) ExpectTheFiguresOf(traced);
        else EXPECT_EQ(Look(), before);
    }
    EXPECT_EQ(S().Drawings().State().Sha256, drawing_file::Sha256(Path("revised.pdf")).toStdString());
    EXPECT_TRUE(T().Jobs().Modified());
}

TEST_F(TakeoffTest, ARegistrationPointCountThatCannotBeOneIsTakenAsNone) {
    drawing_maker::Sheet sheet;
    QDir().mkpath(Path("plans"));
    ASSERT_TRUE(drawing_maker::WritePdf(Path("plans/site.pdf"), sheet));
    Start();
    ASSERT_TRUE(window_->Drawings().Open(Path("plans/site.pdf")));
    S().Drawings().Register(PlaneTransform{9.5, 0.2, -0.1, -9.8, 120, 2900}, 0.12, 4);
    ASSERT_TRUE(T().Jobs().SaveTo(Path("site.kestrava")));
    QJsonObject job = QJsonDocument::fromJson(QByteArray::fromStdString(ReadFile(dir_.File("site.kestrava")))).object();
    const struct {
        double Points;
        int Taken;
    } cases[] = {{4, 4}, {1000, 1000}, {0, 0}, {1001, 0}, {-1, 0}, {1e308, 0}, {-1e308, 0}, {3e9, 0}};
    for (const auto& c : cases) {
        QJsonObject drawing = job[QStringLiteral("drawing")].toObject();
        QJsonObject registration = drawing[QStringLiteral("registration")].toObject();
        registration[QStringLiteral("points")] = c.Points;
        drawing[QStringLiteral("registration")] = registration;
        job[QStringLiteral("drawing")] = drawing;
        WriteFile(dir_.File("edited.kestrava"), QJsonDocument(job).toJson().toStdString());
        Start();
        ASSERT_TRUE(T().Jobs().OpenFile(Path("edited.kestrava"))) << c.Points;
        EXPECT_TRUE(S().Drawings().State().Registered) << c.Points;
        EXPECT_EQ(S().Drawings().State().RegistrationPoints, c.Taken) << c.Points;
    }
}

TEST_F(TakeoffTest, AnUnsavedJobAsksBeforeTheProgramEndsOrAnotherOpens) {
    Start();
    TraceAJob();
    // Without a job in use the program ends as it always did.
    int asked = 0;
    JobCommands::Keep answer = JobCommands::Keep::Cancel;
    T().Jobs().Ask().AskKeep = [&](const QString&) {
        ++asked;
        return answer;
    };
    ASSERT_TRUE(T().Jobs().SaveTo(Path("site-a.kestrava")));
    Square(3500, 100, 500); // a change
    EXPECT_TRUE(T().Jobs().Modified());
    S().Command("MnuExit");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ended_, 0);
    EXPECT_FALSE(S().Ended());
    // Another job over an unsaved one: cancelled, nothing changes.
    const Seen now = Look();
    EXPECT_FALSE(T().Jobs().OpenFile(Path("site-a.kestrava")));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Look(), now);
    // Open Job from the menu asks once, before the file is chosen: Discard opens the job chosen.
    T().Jobs().Ask().AskPath = [this](bool, const QString&) { return Path("site-a.kestrava"); };
    answer = JobCommands::Keep::Discard;
    asked = 0;
    ASSERT_TRUE(T().Run("MnuOpenJob"));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(T().Jobs().Modified());
    // The job is shown by its figures; traced at the zoom of the first time, a screen pixel (its
    // plus-minus) is as large as it was.
    S().Command("MnuZoomFit");
    Square(3500, 100, 500);
    answer = JobCommands::Keep::Cancel;
    // Save: the change is in the file, and the program ends.
    answer = JobCommands::Keep::Save;
    S().Command("MnuExit");
    EXPECT_EQ(ended_, 1);
    Start();
    ASSERT_TRUE(T().Jobs().OpenFile(Path("site-a.kestrava")));
    EXPECT_EQ(Look(), now);
}

TEST_F(TakeoffTest, FiguresListSelectsHighlightsAndDeletes) {
    Start();
    S().Command("Command1");
    Square(100, 100, 1000);
    S().Command("MnuAdd");
    Square(1500, 100, 500);
    S().Command("MnuAdd");
    for (auto [px, py] : {std::pair{2000.0, 100.0}, {3000.0, 1100.0}, {3000.0, 100.0}, {2000.0, 500.0}, {2000.0, 100.0}})
        Click(px, py);
    window_->RunCommand("MnuFigures");
    FiguresWindow& list = T().Figures();
    EXPECT_TRUE(list.isVisible());
    EXPECT_TRUE(S().Model().Checked("MnuFigures"));
    QTableWidget& table = list.Table();
    ASSERT_EQ(table.rowCount(), 3);
    EXPECT_EQ(table.horizontalHeaderItem(Column("Area"))->text(), QStringLiteral("Area (Sq.M)"));
    // Four significant digits, where "0.0" would show three.
    EXPECT_EQ(table.item(1, Column("Area"))->text(), QStringLiteral("25.00"));
    EXPECT_EQ(table.item(1, Column("Scale"))->text(), QStringLiteral("1:100"));
    EXPECT_EQ(table.item(2, Column("Check"))->text(), QStringLiteral("crosses itself"));
    EXPECT_NE(table.item(2, 0)->background().color(), table.item(1, 0)->background().color());
    table.selectRow(1);
    EXPECT_EQ(S().SelectedFigure(), 'B');
    list.findChild<QPushButton*>(QStringLiteral("CmdDeleteFigure"))->click();
    EXPECT_EQ(table.rowCount(), 2);
    EXPECT_EQ(S().Model().Text("TxtAccumA"), "100.0");
    EXPECT_EQ(S().SelectedFigure(), 0);
    S().Command("MnuUndo");
    EXPECT_EQ(table.rowCount(), 3);
    EXPECT_EQ(S().Model().Text("TxtAccumA"), "125.0");
    window_->RunCommand("MnuFigures");
    EXPECT_FALSE(list.isVisible());
    EXPECT_FALSE(S().Model().Checked("MnuFigures"));
    // Shown again, it goes with the program when the run ends.
    window_->RunCommand("MnuFigures");
    S().Command("MnuExit");
    EXPECT_FALSE(list.isVisible());
}

TEST_F(TakeoffTest, DeleteInTheDepthBoxEditsTheBoxNotTheFigures) {
    Start();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get(), 2000));
    S().Command("Command1");
    Square(100, 100, 1000);
    S().SelectFigure('A');
    auto* depth = window_->findChild<QLineEdit*>(QStringLiteral("TxtDepth"));
    ASSERT_NE(depth, nullptr);
    depth->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(depth, QStringLiteral("12"));
    QTest::keyClick(depth, Qt::Key_Home);
    QTest::keyClick(depth, Qt::Key_Delete);
    EXPECT_EQ(depth->text(), QStringLiteral("2"));
    EXPECT_EQ(S().Figures().Count(), 1);
    // Outside the box the key deletes the selected figure.
    window_->Plan().setFocus(Qt::OtherFocusReason);
    QTest::keyClick(&window_->Plan(), Qt::Key_Delete);
    EXPECT_EQ(S().Figures().Count(), 0);
}

// Python's csv module reads a file back; its rows come out as JSON lines.
std::vector<std::vector<std::string>> ReadWithPython(const std::string& path, const char* delimiter) {
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) {
        ADD_FAILURE() << "python3 is missing";
        return {};
    }
    QProcess process;
    process.start(python, {QStringLiteral("-c"),
                           QStringLiteral("import csv, json, sys\n"
                                          "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
                                          "    for row in csv.reader(f, delimiter=sys.argv[2], strict=True):\n"
                                          "        print(json.dumps(row))\n"),
                           Q(path), QString::fromUtf8(delimiter)});
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    std::vector<std::vector<std::string>> rows;
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        if (line.isEmpty()) continue;
        std::vector<std::string> row;
        for (const QVariant& v : QJsonDocument::fromJson(line).toVariant().toList()) row.push_back(v.toString().toStdString());
        rows.push_back(row);
    }
    return rows;
}

TEST_F(TakeoffTest, BothCsvFormsReadBackToTheNumbersOfTheList) {
    Start();
    TraceAJob();
    QTableWidget& table = T().Figures().Table();
    struct Form {
        QLocale Locale;
        bool LocaleForm;
        const char* Delimiter;
        char Decimal;
    } forms[] = {{QLocale(QLocale::English, QLocale::UnitedStates), false, ",", '.'},
                 {QLocale(QLocale::German, QLocale::Germany), true, ";", ','},
                 {QLocale(QLocale::English, QLocale::UnitedKingdom), true, ",", '.'}};
    const QLocale previous;
    for (const Form& form : forms) {
        QLocale::setDefault(form.Locale);
        const std::string path = dir_.File("figures.csv");
        ASSERT_TRUE(T().ExportTo(Q(path), form.LocaleForm));
        const std::string bytes = ReadFile(path);
        EXPECT_NE(bytes.find("\r\n"), std::string::npos);
        const auto rows = ReadWithPython(path, form.Delimiter);
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(table.rowCount()) + 1);
        EXPECT_EQ(rows[0][2], "Length [M]");
        EXPECT_EQ(rows[0][3], "Area [Sq.M]");
        for (int r = 0; r < table.rowCount(); ++r) {
            const auto& row = rows[static_cast<std::size_t>(r) + 1];
            ASSERT_EQ(row.size(), static_cast<std::size_t>(table.columnCount()));
            for (int c = 0; c < table.columnCount(); ++c) {
                const std::string shown = table.item(r, c)->text().toStdString();
                std::string cell = row[static_cast<std::size_t>(c)];
                const bool number = table.item(r, c)->textAlignment() & Qt::AlignRight;
                if (!number) {
                    EXPECT_EQ(cell, shown) << r << "," << c;
                    continue;
                }
                if (shown == "n/a") {
                    EXPECT_EQ(cell, "");
                    continue;
                }
                EXPECT_EQ(cell.find(form.Decimal == ',' ? '.' : ','), std::string::npos) << cell;
                for (char& ch : cell)
                    if (ch == ',') ch = '.';
                const int decimals = shown.size() - shown.find('.') - 1;
                EXPECT_NEAR(std::stod(cell), std::stod(shown), 0.5 * std::pow(10, -decimals)) << cell << " " << shown;
            }
        }
    }
    QLocale::setDefault(previous);
    // The RFC form quotes its texts; the label's accent is UTF-8.
    ASSERT_TRUE(T().ExportTo(Path("rfc.csv"), false));
    const std::string rfc = ReadFile(dir_.File("rfc.csv"));
    EXPECT_EQ(rfc.substr(0, 10), "\"Figure\",\"");
    EXPECT_NE(rfc.find("\"crosses itself\""), std::string::npos);
}

// A job or an export saved through a link to something that is not a file (a device, a pipe) never
// puts a file in its place: refused with a message that names the file, the thing left as it was.
TEST_F(TakeoffTest, SavingThroughALinkToAPipeIsRefusedAndLeavesIt) {
    Start();
    TraceAJob();
    const std::string pipe = dir_.File("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const char* name : {"job.kestrava", "figures.csv"})
        std::filesystem::create_symlink(pipe, dir_.File(name));
    dialogs_.Log.clear();
    EXPECT_FALSE(T().Jobs().SaveTo(Path("job.kestrava")));
    EXPECT_FALSE(T().ExportTo(Path("figures.csv"), false));
    ASSERT_EQ(dialogs_.Log.size(), 2u);
    EXPECT_NE(dialogs_.Log[0].Text.find("could not save the job " + dir_.File("job.kestrava")), std::string::npos);
    EXPECT_NE(dialogs_.Log[1].Text.find("could not export the figures to " + dir_.File("figures.csv")),
              std::string::npos);
    for (const auto& shown : dialogs_.Log) EXPECT_NE(shown.Text.find("not a regular file"), std::string::npos) << shown.Text;
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    EXPECT_TRUE(T().Jobs().Modified());
}

TEST_F(TakeoffTest, CopyFiguresPutsTabSeparatedRowsOnTheClipboard) {
    Start();
    TraceAJob();
    window_->RunCommand("MnuCopyFigures");
    const QStringList lines = Q(clipboard_.Text).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QTableWidget& table = T().Figures().Table();
    ASSERT_EQ(lines.size(), table.rowCount() + 1);
    for (const QString& line : lines) EXPECT_EQ(line.split(QLatin1Char('\t')).size(), table.columnCount()) << line.toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("A\toutline\t40\t100\t")));
}

// Once the job has items, the list and the copied rows name each figure's item, and a table of item
// totals follows the figures on the clipboard and in the report.
TEST_F(TakeoffTest, AJobWithItemsListsCopiesAndReportsThemWithTheirTotals) {
    Start();
    Item skirting;
    skirting.Name = "Skirting";
    skirting.Kind = ItemKind::Length;
    skirting.HeightMetres = 0.1;
    Item screed;
    screed.Name = "Screed";
    const int screedId = S().AddItem(screed).Id;
    S().ChooseItem(screedId);
    TraceAJob();
    S().AddItem(skirting);
    QTableWidget& table = T().Figures().Table();
    ASSERT_GT(table.rowCount(), 0);
    EXPECT_EQ(table.item(0, Column("Item"))->text(), QStringLiteral("Screed"));
    window_->RunCommand("MnuCopyFigures");
    const QStringList blocks = Q(clipboard_.Text).split(QStringLiteral("\r\n\r\n"));
    ASSERT_EQ(blocks.size(), 2);
    EXPECT_TRUE(blocks[0].split(QStringLiteral("\r\n"))[1].startsWith(QStringLiteral("A\tScreed\toutline\t40\t100\t")));
    const QStringList totals = blocks[1].split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(totals.size(), 3);
    EXPECT_TRUE(totals[0].startsWith(QStringLiteral("Item\tKind\tGroup\tQuantity\tUnit\tWall area [Sq.M]")));
    EXPECT_TRUE(totals[1].startsWith(QStringLiteral("Screed\tarea\t\t"))) << totals[1].toStdString();
    EXPECT_EQ(totals[2], QStringLiteral("Skirting\tlength\t\t0\tM\t0"));

    ASSERT_TRUE(T().Jobs().SaveTo(Path("items.kestrava")));
    const QString pdf = PrintReport();
    ASSERT_FALSE(pdf.isEmpty());
    const std::string text = PdfText(pdf).toStdString();
    EXPECT_NE(text.find("Totals by item:"), std::string::npos) << text;
    EXPECT_NE(text.find("Skirting"), std::string::npos) << text;
    // The plan page: the legend names the item drawn there, and its figures are drawn in its colour.
    const QStringList pages = QString::fromStdString(text).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 2);
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Screed"))) << pages.last().toStdString();
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("30"),
                                              QStringLiteral("-f"), QString::number(pages.size()), QStringLiteral("-singlefile"),
                                              pdf, Path("plan-page")});
    ASSERT_TRUE(render.waitForFinished(30000));
    const QImage page(Path("plan-page.png"));
    ASSERT_FALSE(page.isNull());
    const QColor colour(screed.Colour.R, screed.Colour.G, screed.Colour.B);
    bool tinted = false;
    for (int y = 0; y < page.height() && !tinted; ++y)
        for (int x = 0; x < page.width() && !tinted; ++x) {
            const QColor c = page.pixelColor(x, y);
            // The item's colour at a quarter over white, or its own colour in its lines and the legend.
            tinted = std::abs(c.red() - colour.red()) < 40 && std::abs(c.green() - colour.green()) < 40 &&
                     std::abs(c.blue() - colour.blue()) < 40 && c != Qt::white && c != Qt::black;
        }
    EXPECT_TRUE(tinted) << "no pixel of the item's colour on the plan page";
}

// Seven doors counted on the real window, ended with the Enter key: 7 in the list's Count column, in the
// CSV read back and in the report's figures table and its totals by item.
TEST_F(TakeoffTest, ACountOfSevenDoorsReadsSevenInTheListTheCsvAndTheReport) {
    Start();
    S().Command("Command1");
    Item doors;
    doors.Name = "Doors D1";
    doors.Kind = ItemKind::Count;
    doors.Colour = {230, 120, 0};
    S().ChooseItem(S().AddItem(doors).Id);
    for (int i = 0; i < 7; ++i) Click(200 + 300 * i, 1500);
    QTest::keyClick(window_.get(), Qt::Key_Return);
    QTableWidget& table = T().Figures().Table();
    ASSERT_EQ(table.rowCount(), 1);
    EXPECT_EQ(table.item(0, Column("Kind"))->text(), QStringLiteral("count"));
    EXPECT_EQ(table.item(0, Column("Count"))->text(), QStringLiteral("7"));
    EXPECT_EQ(table.item(0, Column("Length"))->text(), QStringLiteral("n/a"));
    EXPECT_EQ(table.item(0, Column("Area"))->text(), QStringLiteral("n/a"));

    ASSERT_TRUE(T().ExportTo(Path("doors.csv"), false));
    const auto rows = ReadWithPython(dir_.File("doors.csv"), ",");
    ASSERT_GE(rows.size(), 2u);
    const auto count = std::find(rows[0].begin(), rows[0].end(), "Count");
    ASSERT_NE(count, rows[0].end());
    EXPECT_EQ(rows[1][static_cast<std::size_t>(count - rows[0].begin())], "7");

    const QString pdf = PrintReport();
    ASSERT_FALSE(pdf.isEmpty());
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\bA\\s+Doors D1\\s+count\\s+7\\s+n/a"))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Doors D1\\s+count\\s+7\\b")))) << text.toStdString();
    // The plan page draws the markers in the item's colour and names it in its legend.
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 2);
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Doors D1"))) << pages.last().toStdString();
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                              QStringLiteral("-f"), QString::number(pages.size()), QStringLiteral("-singlefile"),
                                              pdf, Path("doors-page")});
    ASSERT_TRUE(render.waitForFinished(30000));
    const QImage page(Path("doors-page.png"));
    ASSERT_FALSE(page.isNull());
    // Pixels of the colour above the scale bar (the first row with a long dark run), so that the
    // legend's swatch below it does not count.
    int bar = page.height();
    for (int y = 0; y < page.height() && bar == page.height(); ++y) {
        int run = 0;
        for (int x = 0; x < page.width() && bar == page.height(); ++x) {
            run = page.pixelColor(x, y).lightness() < 80 ? run + 1 : 0;
            if (run > page.width() / 10) bar = y;
        }
    }
    ASSERT_LT(bar, page.height()) << "no scale bar on the plan page";
    int coloured = 0;
    for (int y = 0; y < bar; ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            coloured += std::abs(c.red() - 230) < 50 && std::abs(c.green() - 120) < 50 && c.blue() < 80 ? 1 : 0;
        }
    EXPECT_GT(coloured, 7) << "the markers are not in the item's colour";
}

TEST_F(TakeoffTest, ReportPdfHoldsTheJobScaleEveryFigureAndTheTotals) {
    Start();
    TraceAJob();
    ASSERT_TRUE(T().Jobs().SaveTo(Path("site-a.kestrava")));
    const QString pdf = PrintReport();
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(S().Model().Text("TxtStatus"), "Printed to " + pdf.toStdString());
    const std::string text = PdfText(pdf).toStdString();
    for (const std::string& want :
         {std::string("Takeoff Report"), std::string("Job: site-a.kestrava"), std::string("Scale: 1:100"),
          std::string("Units: M"), "Accumulated area: " + S().Model().Text("TxtAccumA") + " Sq.M",
          "Accumulated length: " + S().Model().Text("TxtAccumL") + " M",
          std::string("Cut and fill total: ") + S().Model().Text("TxtAccumCF") + " Cu.M", std::string("Plan at 1:")})
        EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
    QTableWidget& table = T().Figures().Table();
    for (int r = 0; r < table.rowCount(); ++r) {
        const std::string area = table.item(r, Column("Area"))->text().toStdString();
        const std::string row = table.item(r, 0)->text().toStdString() + " ";
        EXPECT_NE(text.find(row), std::string::npos) << row << "\n" << text;
        EXPECT_NE(text.find(area), std::string::npos) << area;
    }
}

// A job of two sheets: a plan page for each, named and at its own scale, its drawing printed under its
// figures (as images on that page; a job without drawings prints none).
TEST_F(TakeoffTest, ReportPrintsEachSheetWithItsDrawingUnderItsFigures) {
    ASSERT_NO_FATAL_FAILURE(TwoPagesEachWithASquare());
    const QString pdf = PrintReport();
    ASSERT_FALSE(pdf.isEmpty());
    const QString words = PdfText(pdf);
    const QStringList pages = words.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 3) << words.toStdString();
    EXPECT_TRUE(pages[pages.size() - 2].contains(QStringLiteral("set.pdf page 1"))) << pages[pages.size() - 2].toStdString();
    EXPECT_TRUE(pages[pages.size() - 1].contains(QStringLiteral("set.pdf page 2"))) << pages[pages.size() - 1].toStdString();
    EXPECT_TRUE(words.contains(QStringLiteral("Totals by sheet:")));
    QProcess images;
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    ASSERT_TRUE(images.waitForFinished(30000));
    QSet<int> withImages;
    for (const QString& line : QString::fromUtf8(images.readAllStandardOutput()).split(QLatin1Char('\n')).mid(2)) {
        const QStringList cells = line.simplified().split(QLatin1Char(' '));
        if (cells.size() > 1) withImages.insert(cells[0].toInt());
    }
    EXPECT_TRUE(withImages.contains(static_cast<int>(pages.size()) - 1)) << "page 1's drawing under its figures";
    EXPECT_TRUE(withImages.contains(static_cast<int>(pages.size()))) << "page 2's drawing under its figures";
}

// Page 1 at 1:100 and page 2 at 1:50, a 100 mm square traced on each: each reads its own page's area;
// going back and forth shows each sheet's scale and figures; Save Job, quit, Open Job brings both back;
// the CSV, read by a standard reader, names each figure's sheet.
TEST_F(TakeoffTest, ATwoPageJobKeepsEachPagesScaleAndFiguresThroughSaveAndOpen) {
    ASSERT_NO_FATAL_FAILURE(TwoPagesEachWithASquare());
    ASSERT_EQ(S().Figures().Figures().size(), 2u);
    EXPECT_DOUBLE_EQ(*S().Figures().Figures()[0].Area, 25);
    EXPECT_DOUBLE_EQ(*S().Figures().Figures()[1].Area, 100);
    ASSERT_TRUE(T().Jobs().SaveTo(Path("set.kestrava")));

    Start(); // quit and start again
    ASSERT_TRUE(T().Jobs().OpenFile(Path("set.kestrava")));
    ASSERT_EQ(S().Sheets().Sheets().size(), 2u);
    EXPECT_EQ(S().Sheets().CurrentIndex(), 0);
    EXPECT_EQ(S().Model().Text("TxtScale"), "1:100");
    EXPECT_EQ(S().Points().Count(), 5) << "page 1 shows its own figure only";
    EXPECT_TRUE(window_->Drawings().Layer().Active());
    ASSERT_TRUE(S().ShowSheet(1));
    EXPECT_EQ(S().Model().Text("TxtScale"), "1:50");
    EXPECT_EQ(S().Points().Count(), 5);
    EXPECT_EQ(S().Drawings().State().Page, 1);
    S().Command("Command1");
    Square(2000, 500, 1000);
    EXPECT_DOUBLE_EQ(*S().Figures().Figures().back().Area, 25) << "page 2 measures at its own 1:50 after reopening";

    ASSERT_TRUE(T().ExportTo(Path("figures.csv"), false));
    const auto rows = ReadWithPython(dir_.File("figures.csv"), ",");
    ASSERT_EQ(rows.size(), 4u);
    ASSERT_GT(rows[0].size(), 1u);
    EXPECT_EQ(rows[0][1], "Sheet");
    EXPECT_EQ(rows[1][1], "set.pdf page 2");
    EXPECT_EQ(rows[2][1], "set.pdf page 1");
    EXPECT_EQ(rows[3][1], "set.pdf page 2");
}

// A job whose other sheet's drawing is gone opens, that sheet marked missing with its figures kept;
// going to it says so and keeps them.
TEST_F(TakeoffTest, ASheetWhoseDrawingIsGoneIsMarkedMissingAndKeepsItsFigures) {
    ASSERT_TRUE(drawing_maker::WritePdf(Path("a.pdf"), {}));
    ASSERT_TRUE(drawing_maker::WritePdf(Path("b.pdf"), {}));
    Start();
    S().Command("Command1");
    ASSERT_TRUE(window_->Drawings().Open(Path("b.pdf")));
    S().Command("MnuScale1_6");
    Square(600, 500, 1000);
    ASSERT_TRUE(window_->Drawings().Open(Path("a.pdf")));
    S().Command("MnuScale1_6");
    Square(600, 500, 500);
    ASSERT_TRUE(T().Jobs().SaveTo(Path("two.kestrava")));
    ASSERT_TRUE(QFile::remove(Path("b.pdf")));

    Start();
    dialogs_.Log.clear();
    ASSERT_TRUE(T().Jobs().OpenFile(Path("two.kestrava")));
    EXPECT_TRUE(dialogs_.Log.empty()) << "the shown sheet's drawing is there: nothing to ask";
    ASSERT_EQ(S().Sheets().Sheets().size(), 2u);
    EXPECT_TRUE(S().Sheets().Sheets()[0].Missing);
    EXPECT_FALSE(S().Sheets().Sheets()[1].Missing);
    EXPECT_EQ(S().Figures().Figures().size(), 2u);
    ASSERT_TRUE(S().ShowSheet(0));
    ASSERT_FALSE(dialogs_.Messages().empty());
    EXPECT_NE(dialogs_.Messages().back().find("Its figures are kept."), std::string::npos) << dialogs_.Messages().back();
    EXPECT_EQ(S().Points().Count(), 5) << "its figure is still on its plan";
    EXPECT_EQ(S().Model().Text("TxtScale"), "1:100");
}

// Each figure's plus-minus in the list beside its values, in the units the list shows, the same the
// box gave for it when it was finished; a line has no area to be uncertain about; the CSV carries
// the column.
TEST_F(TakeoffTest, ListAndCsvCarryEachFiguresPlusMinus) {
    Start();
    S().Command("Command1");
    Square(100, 100, 1000);
    const std::string box = S().Model().Text("TxtPlusMinus"); // "±0.12 Sq.M (0.12 %)"
    ASSERT_EQ(box.rfind("\u00b1", 0), 0u) << box;
    const double shownArea = Q(box.substr(2)).section(QLatin1Char(' '), 0, 0).toDouble();
    S().Command("MnuLengthMode");
    Click(100, 2000);
    Click(1350, 2000);
    Click(1350, 2000, 2);
    window_->RunCommand("MnuFigures");
    QTableWidget& table = T().Figures().Table();
    ASSERT_EQ(table.rowCount(), 2);
    const int plusArea = Column("\u00b1 Area"), plusLength = Column("\u00b1 Length");
    EXPECT_EQ(table.horizontalHeaderItem(plusArea)->text(), QStringLiteral("\u00b1 Area (Sq.M)"));
    const double listed = table.item(0, plusArea)->text().toDouble();
    EXPECT_NEAR(listed, shownArea, 0.05 * shownArea);
    EXPECT_GT(table.item(1, plusLength)->text().toDouble(), 0);
    EXPECT_EQ(table.item(1, plusArea)->text(), QStringLiteral("n/a"));

    S().Command("MnuUnits1_1"); // feet: the plus-minus converts with the area beside it
    const double feetPerMetre = 1 / 0.3048;
    EXPECT_NEAR(table.item(0, plusArea)->text().toDouble(), listed * feetPerMetre * feetPerMetre, 0.06);

    ASSERT_TRUE(T().ExportTo(Path("figures.csv"), false));
    const auto rows = ReadWithPython(dir_.File("figures.csv"), ",");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][static_cast<std::size_t>(plusArea)], "\u00b1 Area [Sq.Ft]");
    EXPECT_NEAR(Q(rows[1][static_cast<std::size_t>(plusArea)]).toDouble(), listed * feetPerMetre * feetPerMetre, 0.06);
}

// A table wider than the page, here with a figure that has two faults to tell, is set smaller so that
// its last column is still on the page.
TEST_F(TakeoffTest, ReportKeepsEveryColumnOfTheTableOnThePage) {
    Start();
    TraceAJob();
    S().Command("MnuCFStop");
    // A figure-eight closed from 1.5 mm away.
    for (auto [px, py] : {std::pair{4000.0, 100.0}, {5000.0, 1100.0}, {5000.0, 100.0}, {4000.0, 500.0}, {4015.0, 100.0}})
        Click(px, py);
    const QString pdf = PrintReport();
    ASSERT_FALSE(pdf.isEmpty());
    const std::string text = PdfText(pdf, false).toStdString();
    QTableWidget& table = T().Figures().Table();
    for (const char* last : {"Depth (m)", "Check", "closed from more than 1 mm away; crosses itself"})
        EXPECT_NE(text.find(last), std::string::npos) << last << "\n" << text;
    EXPECT_NE(text.find(table.horizontalHeaderItem(0)->text().toStdString()), std::string::npos);
}

} // namespace
} // namespace kestrava
