#include "shell/widgets/KeptFrameBox.h"
#include "shell/widgets/WholeTextBox.h"

#include "../PaintCount.h"
#include "../ShellTestApp.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QBackingStore>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace kestrava {
namespace {

// Two raised strips side by side in one window, as the main window's strips are made: one holds a
// kept-frame box, the other a box that paints afresh every time (a plain line edit but for a text too
// long for it). Whatever is done to both, the two strips must show the same pixels.
class KeptFrameBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ShellTestApp();
        window = std::make_unique<QWidget>();
        auto* row = new QHBoxLayout(window.get());
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        kept = new KeptFrameBox;
        plain = new WholeTextBox;
        keptStrip = Strip(kept);
        plainStrip = Strip(plain);
        row->addWidget(keptStrip);
        row->addWidget(plainStrip);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        keptStrip->installEventFilter(&stripPaints);
        Settle();
    }
    QFrame* Strip(QLineEdit* box) {
        auto* strip = new QFrame;
        strip->setFrameStyle(QFrame::Panel | QFrame::Raised);
        strip->setLineWidth(2);
        strip->setAutoFillBackground(true);
        strip->setFixedSize(160, 44);
        auto* row = new QHBoxLayout(strip);
        row->setContentsMargins(6, 3, 6, 3);
        box->setParent(strip);
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        box->setFixedWidth(90);
        row->addWidget(box);
        row->addStretch();
        return strip;
    }
    void Settle() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    QImage Shown(QWidget* strip) {
        const qreal ratio = window->devicePixelRatio();
        // The window's pixels as painted for the screen (a grab of the screen is not device-sized at
        // every ratio).
        const auto* store = dynamic_cast<const QImage*>(window->backingStore()->paintDevice());
        if (!store) return QImage();
        const QImage& screen = *store;
        const QRect r(strip->pos() * ratio, strip->size() * ratio);
        return screen.copy(r).convertToFormat(QImage::Format_RGB32);
    }
    void BothSay(const QString& text) {
        kept->setText(text);
        plain->setText(text);
        Settle();
    }
    void ExpectSamePixels(const char* after) {
        SCOPED_TRACE(after);
        const QImage a = Shown(keptStrip), b = Shown(plainStrip);
        ASSERT_FALSE(a.isNull());
        EXPECT_EQ(a, b) << "the kept-frame box shows other pixels than a box painted afresh";
    }

    std::unique_ptr<QWidget> window;
    KeptFrameBox* kept = nullptr;
    QLineEdit* plain = nullptr;
    QFrame* keptStrip = nullptr;
    QFrame* plainStrip = nullptr;
    test::PaintCount stripPaints;
};

TEST_F(KeptFrameBoxTest, ShowsThePixelsOfAPlainLineEditThroughChanges) {
    ExpectSamePixels("shown empty");
    for (const char* text : {"1234.56", "-0.01", "98765432109876543210", ""}) {
        BothSay(QString::fromLatin1(text));
        ExpectSamePixels(text);
    }
    for (QLineEdit* box : {static_cast<QLineEdit*>(kept), plain}) {
        QPalette palette = box->palette();
        palette.setColor(QPalette::Base, QColor(255, 255, 160));
        palette.setColor(QPalette::Text, QColor(200, 0, 0));
        box->setPalette(palette);
    }
    BothSay(QStringLiteral("12.5"));
    ExpectSamePixels("new colours");
    keptStrip->setEnabled(false);
    plainStrip->setEnabled(false);
    Settle();
    ExpectSamePixels("greyed out");
    keptStrip->setEnabled(true);
    plainStrip->setEnabled(true);
    for (QLineEdit* box : {static_cast<QLineEdit*>(kept), plain}) box->setFixedWidth(120);
    Settle();
    BothSay(QStringLiteral("7.25"));
    ExpectSamePixels("wider");
    kept->SetKeeping(false);
    BothSay(QStringLiteral("3.5"));
    ExpectSamePixels("not keeping");
}

// Where the pixels can be kept (whole device pixels), a new text repaints the box alone, not the strip
// behind it.
TEST_F(KeptFrameBoxTest, ANewTextLeavesTheStripUnpainted) {
    const qreal ratio = window->devicePixelRatio();
    if (ratio != static_cast<int>(ratio)) GTEST_SKIP() << "a fractional ratio paints as a plain line edit";
    BothSay(QStringLiteral("1.0"));
    stripPaints.Paints = 0;
    for (int i = 0; i < 5; ++i) BothSay(QString::number(i * 1.5));
    EXPECT_EQ(stripPaints.Paints, 0);
    ExpectSamePixels("after the texts");
    kept->SetKeeping(false);
    Settle();
    stripPaints.Paints = 0;
    BothSay(QStringLiteral("2.0"));
    EXPECT_GT(stripPaints.Paints, 0) << "a plain line edit is not opaque: the strip paints under it";
    ExpectSamePixels("plain again");
}

} // namespace
} // namespace kestrava
