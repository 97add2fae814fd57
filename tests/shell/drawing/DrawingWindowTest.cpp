#include "DrawingMaker.h"
#include "../MainWindowFakes.h"
#include "../ShellTestApp.h"
#include "core/session/Session.h"
#include "digitiser/ReportEncoder.h"
#include "platform/TempDir.h"
#include "shell/drawing/DrawingCommands.h"
#include "shell/plan/DrawingLayer.h"
#include "shell/main/MainWindow.h"
#include "shell/plan/PlanWidget.h"
#include "shell/takeoff/TakeoffShell.h"
#include "support/FakeClipboard.h"
#include "support/FakeClock.h"
#include "support/FakeDialogs.h"
#include "support/FakeSerialPort.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kestrava {
namespace {

using testing::TempDir;
using testing::WriteFile;

// The mouse at 10 lines per mm, a drawing at 1:100: one paper millimetre is 0.1 m.
const char* const MouseIni =
    "[Main]\r\nEmulation=Format7\r\nScale=100\r\nResolution=10\r\nLPI_or_LPMM=LPMM\r\nShowInitHelp=NO\r\n"
    "Beeps=OFF\r\n";

// The test sheet's rectangle: 200 by 120 mm on A3, 20 by 12 m at 1:100.
const QRectF Rectangle = drawing_maker::Sheet{}.RectangleMm;

class DrawingWindowTest : public ::testing::Test, protected testing::MainWindowFakes {
protected:
    DrawingWindowTest() : app_(test::ShellTestApp()) {}
    ~DrawingWindowTest() override { window_.reset(); }

    MainWindow& Open(const std::string& ini = MouseIni) {
        WriteFile(dir_.File("Kestrava.Ini"), ini);
        const MainWindowServices services = Services([] {});
        window_ = std::make_unique<MainWindow>(dir_.File("Kestrava.Ini"), services);
        window_->resize(1100, 760);
        window_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get(), 2000));
        return *window_;
    }
    MainWindow& W() { return *window_; }
    Session& S() { return window_->GetSession(); }
    PlanWidget& Plan() { return window_->Plan(); }
    QString Path(const char* name) const { return QString::fromStdString(dir_.File(name)); }
    std::string Text(const char* name) const { return window_->GetSession().Model().Text(name); }

    // Where a paper point of the open drawing lies in tablet counts.
    QPointF Counts(QPointF paperMm) const {
        const FitPoint p = window_->GetSession().Drawings().State().PaperToCounts.Apply({paperMm.x(), paperMm.y()});
        return {p.X, p.Y};
    }
    // A press and release of the mouse at a point of the plan view given to a fraction of a pixel.
    void ClickAt(QPointF at, Qt::MouseButton button = Qt::LeftButton) {
        const QPointF global = Plan().mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, button, button, Qt::NoModifier);
        QApplication::sendEvent(&Plan(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&Plan(), &release);
    }
    // Zooms so that the paper point lies under the plan view's middle.
    void ZoomOnto(double zoom, QPointF paperMm) {
        ViewTransform& view = S().View();
        view.Fit();
        const QPointF c = Counts(paperMm);
        const PixelPoint at = view.ToPixels(c.x(), c.y());
        view.ZoomAbout(zoom, at.X, at.Y);
        const PixelPoint now = view.ToPixels(c.x(), c.y());
        view.PanPixels(Plan().width() / 2.0 - now.X, Plan().height() / 2.0 - now.Y);
        S().ViewChanged();
    }
    // The plan view as shown, once every tile it needs has come.
    QImage Shown() {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                Plan().repaint();
                return W().Drawings().Layer().Complete();
            },
            10000));
        return Plan().grab().toImage();
    }
    // The darkest grey in the 5 x 5 pixels around a point.
    static int Darkest(const QImage& image, QPointF at) {
        int darkest = 255;
        const qreal ratio = image.devicePixelRatio();
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const QPoint p = (at * ratio).toPoint() + QPoint(dx, dy);
                if (image.valid(p)) darkest = std::min(darkest, qGray(image.pixel(p)));
            }
        return darkest;
    }
    // Traces the rectangle's outline corner by corner, each corner zoomed onto and clicked where
    // `pick` says, and closes it on the first corner.
    void TraceRectangle(double zoom, const std::function<QPointF(QPointF exact)>& pick) {
        const QPointF corners[] = {Rectangle.topLeft(), Rectangle.topRight(), Rectangle.bottomRight(),
                                   Rectangle.bottomLeft(), Rectangle.topLeft()};
        for (const QPointF& corner : corners) {
            ZoomOnto(zoom, corner);
            const QPointF c = Counts(corner);
            const PixelPoint exact = S().View().ToPixels(c.x(), c.y());
            ClickAt(pick(QPointF(exact.X, exact.Y)));
        }
    }

    QApplication& app_;
    TempDir dir_;
    std::unique_ptr<MainWindow> window_;
};

TEST_F(DrawingWindowTest, SheetBecomesTheMouseFrameWithoutTouchingTheStoredTabletSize) {
    ASSERT_TRUE(drawing_maker::WritePdf(Path("plan.pdf"), {}));
    Open();
    ASSERT_TRUE(W().Drawings().Open(Path("plan.pdf")));
    const DrawingState& drawing = S().Drawings().State();
    EXPECT_EQ(drawing.Name, "plan.pdf");
    EXPECT_EQ(drawing.Sha256.size(), 64u);
    EXPECT_NEAR(drawing.WidthMm, 420, 0.2);
    EXPECT_NEAR(S().Digitiser().TabletWidth, drawing.WidthMm, 1e-9);
    EXPECT_NEAR(S().Digitiser().TabletHeight, drawing.HeightMm, 1e-9);
    EXPECT_EQ(S().Settings().TabletWidth, 457);
    EXPECT_EQ(S().Settings().TabletHeight, 304);
    // The sheet's top-left corner is the frame's.
    const QPointF topLeft = Counts({0, 0});
    EXPECT_NEAR(topLeft.x(), 0, 1e-9);
    EXPECT_NEAR(topLeft.y(), drawing.HeightMm * 10, 1e-9);
    EXPECT_EQ(Text("TxtDrawing"), "plan.pdf");
    EXPECT_TRUE(W().findChild<QAction*>(QStringLiteral("MnuCloseDrawing"))->isEnabled());
    EXPECT_EQ(W().Drawings().Recent().value(0), Path("plan.pdf"));

    W().RunCommand("MnuCloseDrawing");
    EXPECT_FALSE(S().Drawings().State().Open());
    EXPECT_EQ(S().Digitiser().TabletWidth, 457);
    EXPECT_FALSE(W().findChild<QLineEdit*>(QStringLiteral("TxtDrawing"))->isVisible());
}

// The rectangle's corners at three zoom levels, the pointer between pixels where the corner is: the
// same area to the shown digit, which is the rectangle's own, and the drawing's line under each click.
TEST_F(DrawingWindowTest, RectangleTracedAtThreeZoomsGivesItsArea) {
    ASSERT_TRUE(drawing_maker::WritePdf(Path("plan.pdf"), {}));
    ASSERT_TRUE(drawing_maker::WriteScan(Path("scan.png"), {}, 300));
    Open();
    QTest::mouseClick(W().findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    for (const char* file : {"plan.pdf", "scan.png"}) {
        ASSERT_TRUE(W().Drawings().Open(Path(file))) << file;
        S().Command("MnuScale1_6"); // each sheet is measured at its own scale: 1:100
        for (const double zoom : {1.0, 4.0, 16.0}) {
            SCOPED_TRACE(::testing::Message() << file << " at zoom " << zoom);
            TraceRectangle(zoom, [](QPointF exact) { return exact; });
            EXPECT_EQ(Text("TxtArea"), "240.0");
            if (zoom > 1) {
                ZoomOnto(zoom, Rectangle.bottomRight());
                const QPointF c = Counts(Rectangle.bottomRight());
                const PixelPoint at = S().View().ToPixels(c.x(), c.y());
                EXPECT_LT(Darkest(Shown(), QPointF(at.X, at.Y)), 128);
            }
        }
    }
}

// Clicked on the nearest whole pixel, as a hand does, zoomed in far enough to see the line: within
// the line's width of the true area (0.25 mm on paper, 2.5 cm on the ground, all round).
TEST_F(DrawingWindowTest, RectangleClickedOnWholePixelsIsWithinTheLineWidth) {
    ASSERT_TRUE(drawing_maker::WritePdf(Path("plan.pdf"), {}));
    Open();
    QTest::mouseClick(W().findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    ASSERT_TRUE(W().Drawings().Open(Path("plan.pdf")));
    S().Command("MnuScale1_6");
    TraceRectangle(8, [](QPointF exact) { return QPointF(exact.toPoint()); });
    const double perimeter = 2 * (20 + 12), lineWidth = 0.025;
    EXPECT_NEAR(std::stod(Text("TxtArea")), 240, perimeter * lineWidth);
}

TEST_F(DrawingWindowTest, BadFileKeepsTheDrawingAndTheMeasurements) {
    ASSERT_TRUE(drawing_maker::WritePdf(Path("plan.pdf"), {}));
    WriteFile(dir_.File("notes.pdf"), "%PDF-1.4 nothing more\n");
    ASSERT_TRUE(drawing_maker::WriteScan(Path("sheet.jpg"), {}, 100));
    QFile whole(Path("sheet.jpg"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    WriteFile(dir_.File("cut.jpg"), whole.read(whole.size() / 2).toStdString());
    Open();
    QTest::mouseClick(W().findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    ASSERT_TRUE(W().Drawings().Open(Path("plan.pdf")));
    S().Command("MnuScale1_6");
    TraceRectangle(1, [](QPointF exact) { return exact; });
    ASSERT_EQ(Text("TxtArea"), "240.0");
    const std::string history = Text("TxtAHist");
    const std::size_t sheets = S().Sheets().Sheets().size();

    for (const char* bad : {"notes.pdf", "missing.png", "cut.jpg"}) {
        SCOPED_TRACE(bad);
        dialogs_.Log.clear();
        // A scan is shown as soon as its size is known: one found cut short after that is refused
        // once its reading is over, and its sheet closed, leaving all as it was.
        const bool shownWhileRead = W().Drawings().Open(Path(bad));
        EXPECT_TRUE(!shownWhileRead || std::string(bad) == "cut.jpg");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs_.Messages().empty(); }, 5000));
        QCoreApplication::processEvents();
        ASSERT_EQ(dialogs_.Messages().size(), 1u);
        EXPECT_EQ(dialogs_.Messages()[0].rfind(std::string("The drawing \"") + bad + "\" could not be opened: ", 0), 0u)
            << dialogs_.Messages()[0];
        EXPECT_EQ(dialogs_.Log[0].Title, "Open Drawing");
        EXPECT_EQ(S().Drawings().State().Name, "plan.pdf");
        EXPECT_EQ(Text("TxtDrawing"), "plan.pdf");
        EXPECT_EQ(Text("TxtArea"), "240.0");
        EXPECT_EQ(Text("TxtAHist"), history);
        EXPECT_TRUE(W().Drawings().Layer().Active());
        EXPECT_EQ(S().Sheets().Sheets().size(), sheets);
    }
    EXPECT_NE(dialogs_.Messages()[0].find("the JPEG file is cut short"), std::string::npos) << dialogs_.Messages()[0];
}

// A scan found cut short after figures were traced on it, whose sheet the user keeps for them: the
// sheet stays with its figures and shows no drawing, and nothing is rendered again and again for rows
// that will never come.
TEST_F(DrawingWindowTest, ACutScanWhoseSheetIsKeptForItsFiguresStopsBeingRenderedAgain) {
    ASSERT_TRUE(drawing_maker::WriteScan(Path("sheet.jpg"), {}, 400));
    QFile whole(Path("sheet.jpg"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    WriteFile(dir_.File("cut.jpg"), whole.read(whole.size() / 2).toStdString());
    Open();
    QTest::mouseClick(W().findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    // Large enough that it is shown well before its reading is over.
    ASSERT_TRUE(W().Drawings().Open(Path("cut.jpg")));
    // Traced before the window hears that the reading is over: no events are handled meanwhile.
    S().Command("MnuScale1_6");
    for (auto [x, y] : {std::pair{100.0, 100.0}, {600.0, 100.0}, {600.0, 600.0}, {100.0, 100.0}}) {
        S().PointerPressed(1, x, y);
        S().PointerReleased();
    }
    ASSERT_EQ(S().Figures().Count(), 1);
    // The refusal, then the question whether to close the sheet with its figure: no, keep it.
    dialogs_.MessageAnswers = {MessageResult::Ok, MessageResult::No};
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs_.Messages().size() >= 2; }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(S().Sheets().Current().Drawing.Name, "cut.jpg");
    EXPECT_EQ(S().Figures().Count(), 1);
    EXPECT_FALSE(W().Drawings().Layer().Active());
    EXPECT_FALSE(W().Drawings().Layer().Refilling());
}

// A scan is read and its file hashed on threads of their own; the drawing records the file's hash.
TEST_F(DrawingWindowTest, ScanOpensWithTheHashOfItsFile) {
    ASSERT_TRUE(drawing_maker::WriteScan(Path("sheet.tif"), {}, 150));
    Open();
    ASSERT_TRUE(W().Drawings().Open(Path("sheet.tif")));
    const DrawingState& state = S().Drawings().State();
    EXPECT_EQ(state.Sha256, drawing_file::Sha256(Path("sheet.tif")).toStdString());
    EXPECT_EQ(state.Sha256.size(), 64u);
    EXPECT_NEAR(state.Dpi, 150, 0.1);
    EXPECT_NEAR(state.WidthMm, 420, 0.3);
    EXPECT_TRUE(dialogs_.Log.empty());
    EXPECT_TRUE(W().findChildren<QProgressDialog*>().isEmpty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(DrawingWindowTest, ScanWithoutAResolutionAsksForIt) {
    ASSERT_TRUE(drawing_maker::WriteScan(Path("plain.png"), {}, 150, false));
    Open();
    dialogs_.InputAnswers.push_back(std::nullopt); // cancelled: nothing opens
    EXPECT_FALSE(W().Drawings().Open(Path("plain.png")));
    EXPECT_FALSE(S().Drawings().State().Open());
    dialogs_.InputAnswers.push_back("150");
    ASSERT_TRUE(W().Drawings().Open(Path("plain.png")));
    ASSERT_EQ(dialogs_.Log.size(), 2u);
    EXPECT_TRUE(dialogs_.Log[1].IsInput);
    EXPECT_EQ(dialogs_.Log[1].DefaultText, "300");
    EXPECT_EQ(S().Drawings().State().Dpi, 150);
    EXPECT_NEAR(S().Drawings().State().WidthMm, 420, 0.3);
}

// The Qt messages logged while a test runs, beside the usual handler.
std::vector<std::string>* LoggedMessages = nullptr;
QtMessageHandler HandlerBefore = nullptr;
void RecordMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (LoggedMessages) LoggedMessages->push_back(message.toStdString());
    if (HandlerBefore) HandlerBefore(type, context, message);
}

// A protected PDF asks for its password until one opens it; Cancel opens nothing and says nothing.
// The password is kept for the run only, so that its sheet read again does not ask, and goes into no
// file, job, message or log.
TEST_F(DrawingWindowTest, ProtectedPdfAsksForItsPasswordUntilOneOpensIt) {
    const std::string password = "s3same-Pl4n";
    ASSERT_TRUE(drawing_maker::WritePdf(Path("open.pdf"), {}));
    ASSERT_TRUE(drawing_maker::LockPdf(Path("open.pdf"), Path("locked.pdf"), password, "owner-" + password));
    Open();
    std::vector<std::string> logged;
    LoggedMessages = &logged;
    HandlerBefore = qInstallMessageHandler(RecordMessage);
    std::deque<std::optional<QString>> answers{std::nullopt};
    std::vector<std::pair<QString, bool>> asked; // file name, wrong before
    DrawingCommands::Questions questions;
    questions.AskPassword = [&](const QString& name, bool wrongBefore) {
        asked.emplace_back(name, wrongBefore);
        std::optional<QString> answer;
        if (!answers.empty()) answer = answers.front(), answers.pop_front();
        return answer;
    };
    W().Drawings().SetQuestions(questions);
    using Asked = std::vector<std::pair<QString, bool>>;

    EXPECT_FALSE(W().Drawings().Open(Path("locked.pdf")));
    EXPECT_EQ(asked, (Asked{{QStringLiteral("locked.pdf"), false}}));
    EXPECT_TRUE(dialogs_.Log.empty());
    EXPECT_FALSE(S().Drawings().State().Open());

    asked.clear();
    answers = {QStringLiteral("guess"), QString::fromStdString(password)};
    ASSERT_TRUE(W().Drawings().Open(Path("locked.pdf")));
    EXPECT_EQ(asked, (Asked{{QStringLiteral("locked.pdf"), false}, {QStringLiteral("locked.pdf"), true}}));
    EXPECT_EQ(Text("TxtDrawing"), "locked.pdf");
    EXPECT_EQ(S().Drawings().State().Sha256, drawing_file::Sha256(Path("locked.pdf")).toStdString());
    const int locked = S().Sheets().CurrentIndex();
    // Four drawings more put it out of those kept: shown again, it is read with the password given.
    for (const char* other : {"a.pdf", "b.pdf", "c.pdf", "d.pdf"}) {
        ASSERT_TRUE(drawing_maker::WritePdf(Path(other), {}));
        ASSERT_TRUE(W().Drawings().Open(Path(other)));
    }
    asked.clear();
    ASSERT_TRUE(S().ShowSheet(locked));
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(Text("TxtDrawing"), "locked.pdf");
    EXPECT_TRUE(W().Drawings().Layer().Active());
    EXPECT_TRUE(dialogs_.Log.empty());

    ASSERT_TRUE(W().Takeoff().Jobs().SaveTo(Path("site.kestrava")));
    S().Command("MnuExit"); // writes the settings file
    qInstallMessageHandler(HandlerBefore);
    LoggedMessages = nullptr;
    int written = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
        if (entry.path().extension() == ".pdf") continue;
        SCOPED_TRACE(entry.path().string());
        ++written;
        EXPECT_EQ(testing::ReadFile(entry.path().string()).find(password), std::string::npos);
    }
    EXPECT_GE(written, 3); // the job, the settings, the recent drawings
    for (const std::string& message : logged) EXPECT_EQ(message.find(password), std::string::npos) << message;
    for (const auto& shown : dialogs_.Log) EXPECT_EQ(shown.Text.find(password), std::string::npos) << shown.Text;
}

TEST_F(DrawingWindowTest, PdfWithSeveralPagesAsksForThePage) {
    drawing_maker::Sheet sheet;
    sheet.Pages = 3;
    ASSERT_TRUE(drawing_maker::WritePdf(Path("set.pdf"), sheet));
    Open();
    int asked = 0;
    DrawingCommands::Questions questions;
    questions.ChoosePage = [&](const drawing_file::Probe& probe, const QString&) -> std::vector<int> {
        ++asked;
        EXPECT_EQ(probe.PageCount, 3);
        return {2};
    };
    W().Drawings().SetQuestions(questions);
    ASSERT_TRUE(W().Drawings().Open(Path("set.pdf")));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(S().Drawings().State().Page, 2);
    EXPECT_EQ(Text("TxtDrawing"), "set.pdf (page 3 of 3)");
    // A page past the end (a job's drawing that lost pages) is refused, never another page in its place.
    dialogs_.Log.clear();
    EXPECT_FALSE(W().Drawings().Open(Path("set.pdf"), 7));
    ASSERT_EQ(dialogs_.Log.size(), 1u);
    EXPECT_NE(dialogs_.Log[0].Text.find("page 8 is not in the file, which has 3 page(s)"), std::string::npos)
        << dialogs_.Log[0].Text;
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(S().Drawings().State().Page, 2);
}

// The wheel zooms about the pointer; the middle button pans a magnified view but stays a measuring
// button at fit; the scroll bars show a magnified view only.
TEST_F(DrawingWindowTest, WheelZoomsAboutThePointerAndMiddleDragPans) {
    Open();
    QTest::mouseClick(W().findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    auto* scrollX = W().findChild<QScrollBar*>(QStringLiteral("PlanScrollX"));
    ASSERT_NE(scrollX, nullptr);
    EXPECT_FALSE(scrollX->isVisible());

    // One notch on the tablet area's bottom-left corner keeps it under the pointer, margin or none.
    const auto notch = [&](QPointF at, int notches) {
        QWheelEvent wheel(at, Plan().mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&Plan(), &wheel);
    };
    const QPointF corner = Plan().ToWidget(0, 0) + QPointF(0.25, -0.25);
    const QPointF underCorner = Plan().ToTablet(corner);
    notch(corner, 1);
    EXPECT_NEAR(S().View().Zoom(), ViewTransform::Step, 1e-12);
    EXPECT_NEAR(Plan().ToTablet(corner).x(), underCorner.x(), 1e-9);
    EXPECT_NEAR(Plan().ToTablet(corner).y(), underCorner.y(), 1e-9);
    W().findChild<QAction*>(QStringLiteral("MnuZoomFit"))->trigger();

    // Four notches, far enough for the plan to fill the view across too.
    const QPointF at(500.25, 260.5);
    const QPointF before = Plan().ToTablet(at);
    notch(at, 4);
    EXPECT_NEAR(S().View().Zoom(), std::pow(ViewTransform::Step, 4), 1e-12);
    EXPECT_NEAR(Plan().ToTablet(at).x(), before.x(), 1e-9);
    EXPECT_NEAR(Plan().ToTablet(at).y(), before.y(), 1e-9);
    EXPECT_TRUE(scrollX->isVisible());

    const QPointF from(400, 300), to(350, 320);
    const QPointF underFrom = Plan().ToTablet(from);
    QMouseEvent press(QEvent::MouseButtonPress, from, Plan().mapToGlobal(from), Qt::MiddleButton, Qt::MiddleButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&Plan(), &press);
    QMouseEvent move(QEvent::MouseMove, to, Plan().mapToGlobal(to), Qt::NoButton, Qt::MiddleButton, Qt::NoModifier);
    QApplication::sendEvent(&Plan(), &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, Plan().mapToGlobal(to), Qt::MiddleButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&Plan(), &release);
    // The plan point that was under the pointer went with it, and no figure began.
    EXPECT_NEAR(Plan().ToTablet(to).x(), underFrom.x(), 1e-9);
    EXPECT_NEAR(Plan().ToTablet(to).y(), underFrom.y(), 1e-9);
    EXPECT_EQ(Text("TxtStatus"), "Waiting");

    W().findChild<QAction*>(QStringLiteral("MnuZoomFit"))->trigger();
    EXPECT_EQ(S().View().Zoom(), 1);
    EXPECT_FALSE(scrollX->isVisible());
    // Beside the fitted tablet the window's grey again, nothing left of the magnified view.
    const Rgb grey = colours::WindowGrey;
    EXPECT_EQ(Plan().Surface().Image().pixel(2, 2), qRgb(grey.R, grey.G, grey.B));
    ClickAt(QPointF(500, 300), Qt::MiddleButton);
    EXPECT_EQ(Text("TxtStatus"), "Measuring");
}

// The greyed-out WAIT button in the middle of the plan, with and without a drawing under it: a figure
// begun with a press on it is recorded, and its side shows through the button.
TEST_F(DrawingWindowTest, TheWaitButtonShowsThePlanUnderItAndAPressOnItSetsAPoint) {
    ASSERT_TRUE(drawing_maker::WritePdf(Path("plan.pdf"), {}));
    Open();
    auto* wait = W().findChild<QPushButton*>(QStringLiteral("Command1"));
    QTest::mouseClick(wait, Qt::LeftButton);
    ASSERT_FALSE(wait->isEnabled());
    const QRect button = wait->geometry();
    for (const bool drawing : {false, true}) {
        SCOPED_TRACE(drawing ? "with a drawing" : "without a drawing");
        if (drawing) {
            ASSERT_TRUE(W().Drawings().Open(Path("plan.pdf")));
            S().Command("MnuScale1_6"); // the sheet's own scale, else its first press asks for one
        }
        // Below the caption and above the frame, the side runs across the button from a point on it.
        const int y = button.center().y() + button.height() / 4 + (drawing ? 0 : -2);
        const QPoint corners[] = {{button.left() + 8, y}, {button.right() + 120, y}, {button.right() + 120, y + 150},
                                  {button.left() + 8, y}};
        for (QPoint corner : corners)
            QTest::mouseClick(W().windowHandle(), Qt::LeftButton, Qt::NoModifier, Plan().mapTo(&W(), corner));
        EXPECT_EQ(S().Figures().Count(), drawing ? 2 : 1) << "the press on the button was lost";
        const QImage shown = drawing ? Shown() : Plan().grab().toImage();
        // Drawn over by the opaque button, this would be the button's light grey face.
        EXPECT_LT(Darkest(shown, QPointF(button.center().x() + 4, y)), 160);
        EXPECT_LT(Darkest(shown, QPointF(button.left() + 16, y)), 160);
    }
}

// Back to the whole sheet after zooming in, with and without a drawing: around the tablet area the
// window's grey again, not what the magnified view had painted there.
TEST_F(DrawingWindowTest, FitAfterZoomingInClearsAroundTheTabletArea) {
    ASSERT_TRUE(drawing_maker::WritePdf(Path("plan.pdf"), {}));
    Open();
    QTest::mouseClick(W().findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    for (const bool drawing : {false, true}) {
        SCOPED_TRACE(drawing ? "with a drawing" : "without a drawing");
        if (drawing) {
            ASSERT_TRUE(W().Drawings().Open(Path("plan.pdf")));
        }
        for (int i = 0; i < 4; ++i) W().RunCommand("MnuZoomIn");
        W().RunCommand("MnuZoomFit");
        // The frame's top-left corner lies left of and above the tablet area.
        const QImage& image = Plan().Surface().Image();
        EXPECT_EQ(image.pixel(2, 2), QColor(128, 128, 128).rgb());
        EXPECT_EQ(image.pixel(2, image.height() - 3), QColor(128, 128, 128).rgb());
    }
}

// A Format 1 tablet at 100 lines per inch: the A3 sheet lies on it turned by 2 degrees; three points
// register it, and a figure traced with the puck on the paper's rectangle is drawn on the drawing's.
TEST_F(DrawingWindowTest, RegisteredDrawingLiesUnderThePuck) {
    ASSERT_TRUE(drawing_maker::WritePdf(Path("plan.pdf"), {}));
    Open("[Main]\r\nEmulation=Format1\r\nScale=100\r\nResolution=100\r\nLPI_or_LPMM=LPI\r\nShowInitHelp=NO\r\n"
         "Beeps=OFF\r\n");
    auto burst = [&](int b, FitPoint at) {
        const std::string report = EncodeReport(1, b, int(std::lround(at.X)), int(std::lround(at.Y)));
        port_.Receive(report.substr(2) + report + report + report);
    };
    auto onTablet = [](FitPoint paper) {
        const double r = 100 / 25.4, a = 2 * std::acos(-1.0) / 180;
        return FitPoint{r * (std::cos(a) * paper.X + std::sin(a) * paper.Y) + 30,
                        r * (std::sin(a) * paper.X - std::cos(a) * paper.Y) + 1160};
    };
    ASSERT_TRUE(W().Drawings().Open(Path("plan.pdf")));
    S().Command("MnuScale1_6");
    W().RunCommand("MnuRegisterDrawing");
    EXPECT_EQ(dialogs_.Messages().size(), 1u); // not started yet: refused with a message
    QTest::mouseClick(W().findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    burst(0, {1, 1});
    W().RunCommand("MnuRegisterDrawing");
    auto* dialog = W().findChild<QDialog*>(QStringLiteral("DlgRegister"));
    ASSERT_NE(dialog, nullptr);
    auto* note = dialog->findChild<QLabel*>(QStringLiteral("LblRegisterFit"));
    // Two points fix a similarity and three an affine fit, each exactly: only a fourth checks them.
    const QString exact[] = {QString(), QString(),
                             QStringLiteral("Two points fix position, rotation and scale exactly, with nothing to "
                                            "check them; a third point fixes two scales and a skew as well, again "
                                            "exactly: a fourth point checks them."),
                             QStringLiteral("Three points fix position, rotation, two scales and a skew exactly, "
                                            "with nothing to check them: a fourth point checks them.")};
    int placed = 0;
    for (const FitPoint paper : {FitPoint{30, 30}, FitPoint{390, 40}, FitPoint{200, 270}}) {
        const FitPoint shown = S().Drawings().State().PaperToCounts.Apply(paper);
        ClickAt(Plan().ToWidget(shown.X, shown.Y));
        EXPECT_TRUE(dialog->findChild<QLabel*>(QStringLiteral("LblRegisterStep"))->text().contains(
            QStringLiteral("press the puck")));
        burst(0, onTablet(paper));
        burst(1, onTablet(paper));
        burst(0, onTablet(paper));
        EXPECT_EQ(note->text(), exact[++placed]) << placed;
    }
    auto* table = dialog->findChild<QTableWidget*>(QStringLiteral("GrdRegisterPoints"));
    ASSERT_EQ(table->rowCount(), 3);
    // Three points fix an affine fit exactly: the clicks land between pixels, the puck on whole counts.
    for (int row = 0; row < 3; ++row) EXPECT_LT(table->item(row, 4)->text().toDouble(), 0.3) << row;
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("CmdRegister")), Qt::LeftButton);
    ASSERT_TRUE(S().Drawings().State().Registered);
    EXPECT_TRUE(W().findChild<QDialog*>(QStringLiteral("DlgRegister")) == nullptr || !dialog->isVisible());

    const QPointF corners[] = {Rectangle.topLeft(), Rectangle.topRight(), Rectangle.bottomRight(),
                               Rectangle.bottomLeft(), Rectangle.topLeft()};
    for (const QPointF& c : corners) {
        burst(1, onTablet({c.x(), c.y()}));
        burst(0, onTablet({c.x(), c.y()}));
    }
    EXPECT_NEAR(std::stod(Text("TxtArea")), 240, 0.5);
    // Half way along the top edge the figure's black line and the drawing's line are one: the
    // drawing alone, painted as the plan view shows it, is dark where the figure runs.
    ZoomOnto(4, {160, 50});
    Shown();
    const QPointF middle = Plan().ToWidget(Counts({160, 50}).x(), Counts({160, 50}).y());
    const QImage drawing = W().Drawings().Layer().Afresh();
    EXPECT_LT(Darkest(drawing, middle), 100);
    EXPECT_EQ(Darkest(W().Plan().Surface().Image(), middle), 0);
    // A little off the edge there is neither.
    EXPECT_GT(Darkest(drawing, middle + QPointF(0, 12)), 200);
}

// The registration's points are clicked on the drawing: the dialog opens beside the window, not over
// the middle of the sheet.
TEST_F(DrawingWindowTest, RegistrationOpensBesideTheWindow) {
    ASSERT_TRUE(drawing_maker::WritePdf(Path("plan.pdf"), {}));
    Open("[Main]\r\nEmulation=Format1\r\nScale=100\r\nResolution=100\r\nLPI_or_LPMM=LPI\r\nShowInitHelp=NO\r\n"
         "Beeps=OFF\r\n");
    const QRect screen = W().screen()->availableGeometry();
    // A window that leaves room below it on the screen.
    W().resize(W().minimumSizeHint().width(), screen.height() / 2);
    W().move(screen.topLeft());
    QCoreApplication::processEvents();
    ASSERT_TRUE(W().Drawings().Open(Path("plan.pdf")));
    QTest::mouseClick(W().findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    W().RunCommand("MnuRegisterDrawing");
    auto* dialog = W().findChild<QDialog*>(QStringLiteral("DlgRegister"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog, 2000));
    EXPECT_FALSE(dialog->frameGeometry().intersects(W().frameGeometry()))
        << "dialog at " << dialog->frameGeometry().x() << "," << dialog->frameGeometry().y() << " "
        << dialog->frameGeometry().width() << "x" << dialog->frameGeometry().height() << ", window "
        << W().frameGeometry().width() << "x" << W().frameGeometry().height();
    EXPECT_TRUE(screen.contains(dialog->frameGeometry()));
    dialog->reject();
}

} // namespace
} // namespace kestrava
