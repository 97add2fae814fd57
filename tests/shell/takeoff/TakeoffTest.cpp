#include "DrawingMaker.h"
#include "../MainWindowFakes.h"
#include "../ShellTestApp.h"
#include "core/session/Session.h"
#include "platform/TempDir.h"
#include "shell/drawing/DrawingCommands.h"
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
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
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
    void Click(double x, double y, int button = 1) {
        S().PointerPressed(button, x, y);
        S().PointerReleased();
    }
    void Square(double x, double y, double side) {
        for (auto [px, py] : {std::pair{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}})
            Click(px, py);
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
    future[QStringLiteral("version")] = 2;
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
                 {"future.kestrava", "it was saved by a newer Kestrava (job format 2); this one reads job format 1 only"},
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
    dialogs_.MessageAnswers.push_back(MessageResult::No);
    EXPECT_FALSE(T().Jobs().OpenFile(Path("drawn.kestrava")));
    ASSERT_EQ(dialogs_.Log.size(), 1u);
    EXPECT_NE(dialogs_.Log[0].Text.find("plans/site.pdf of this job cannot be found"), std::string::npos);
    EXPECT_EQ(Look(), empty);
    dialogs_.MessageAnswers.push_back(MessageResult::Yes);
    EXPECT_TRUE(T().Jobs().OpenFile(Path("drawn.kestrava")));
    EXPECT_EQ(T().Figures().Table().rowCount(), 5);
}

TEST_F(TakeoffTest, TheJobRecordsItsDrawingAndItsRegistrationAndOpensThemAgain) {
    drawing_maker::Sheet sheet;
    sheet.Pages = 2;
    QDir().mkpath(Path("plans"));
    ASSERT_TRUE(drawing_maker::WritePdf(Path("plans/site.pdf"), sheet));
    Start();
    window_->Drawings().SetQuestions({{}, [](const drawing_file::Probe&, const QString&) { return std::optional<int>(1); }});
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
    dialogs_.MessageAnswers.push_back(MessageResult::No);
    EXPECT_FALSE(T().Jobs().OpenFile(Path("site-a.kestrava")));
    ASSERT_EQ(dialogs_.Log.size(), 1u);
    EXPECT_NE(dialogs_.Log[0].Text.find("has changed since the job was saved"), std::string::npos);
    EXPECT_FALSE(S().Drawings().State().Open());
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
    EXPECT_EQ(table.item(1, Column("Area"))->text(), QStringLiteral("25.0"));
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

TEST_F(TakeoffTest, ReportPdfHoldsTheJobScaleEveryFigureAndTheTotals) {
    Start();
    TraceAJob();
    ASSERT_TRUE(T().Jobs().SaveTo(Path("site-a.kestrava")));
    QDir().mkpath(Path("reports"));
    T().ReportDestination = {false, Path("reports")};
    window_->RunCommand("MnuPrintReport");
    const QStringList pdfs = QDir(Path("reports")).entryList({QStringLiteral("*.pdf")});
    ASSERT_EQ(pdfs.size(), 1);
    const QString pdf = QDir(Path("reports")).filePath(pdfs[0]);
    EXPECT_EQ(S().Model().Text("TxtStatus"), "Printed to " + pdf.toStdString());
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(tool.waitForFinished(30000));
    const std::string text = tool.readAllStandardOutput().toStdString();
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
    QDir().mkpath(Path("reports"));
    T().ReportDestination = {false, Path("reports")};
    window_->RunCommand("MnuPrintReport");
    const QStringList pdfs = QDir(Path("reports")).entryList({QStringLiteral("*.pdf")});
    ASSERT_EQ(pdfs.size(), 1);
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QDir(Path("reports")).filePath(pdfs[0]), QStringLiteral("-")});
    ASSERT_TRUE(tool.waitForFinished(30000));
    const std::string text = tool.readAllStandardOutput().toStdString();
    QTableWidget& table = T().Figures().Table();
    for (const char* last : {"Depth (m)", "Check", "closed from more than 1 mm away; crosses itself"})
        EXPECT_NE(text.find(last), std::string::npos) << last << "\n" << text;
    EXPECT_NE(text.find(table.horizontalHeaderItem(0)->text().toStdString()), std::string::npos);
}

} // namespace
} // namespace kestrava
