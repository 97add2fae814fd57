#include "shell/widgets/WholeTextBox.h"

#include "../ShellTestApp.h"
#include "../ShowsBothEnds.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kestrava {
namespace {

// A box of 80 pixels, as narrow as the results strip's, beside a plain line edit of the same size.
class WholeTextBoxTest : public ::testing::Test {
protected:
    WholeTextBoxTest() : app(test::ShellTestApp()) {
        for (QLineEdit* b : {static_cast<QLineEdit*>(&box), &plain}) {
            b->setReadOnly(true);
            b->setFixedSize(80, 22);
        }
    }
    void Show(const QString& text) {
        box.setText(text);
        plain.setText(text);
    }

    QApplication& app;
    WholeTextBox box;
    QLineEdit plain;
};

TEST_F(WholeTextBoxTest, ATextThatFitsLooksAsInALineEdit) {
    for (const char* text : {"", "0.0", "2064.5", "-12.25", "Measuring"}) {
        SCOPED_TRACE(text);
        Show(QString::fromLatin1(text));
        EXPECT_TRUE(box.Fits());
        EXPECT_EQ(box.ShownFont(), box.font());
        EXPECT_EQ(box.ShownText(), box.text());
        EXPECT_EQ(box.grab().toImage(), plain.grab().toImage());
    }
}

// Where its layout has room, a box too narrow for its number widens, and narrows again after it.
TEST_F(WholeTextBoxTest, WhereThereIsRoomTheBoxWidens) {
    QWidget strip;
    auto* row = new QHBoxLayout(&strip);
    auto* wide = new WholeTextBox(&strip);
    wide->setReadOnly(true);
    wide->SetDesignWidth(80);
    row->addWidget(wide);
    row->addStretch();
    strip.resize(600, 40);
    strip.show();
    const auto show = [wide](const QString& text) { wide->setText(text); };
    const auto laidOut = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest); };
    laidOut();
    EXPECT_EQ(wide->width(), 80);
    const QString number = QStringLiteral("11153634720000.0");
    show(number);
    laidOut();
    EXPECT_GT(wide->width(), 80);
    EXPECT_TRUE(wide->Fits());
    EXPECT_EQ(wide->ShownFont(), wide->font());
    EXPECT_TRUE(test::ShowsBothEnds(*wide, show, number));
    show(QStringLiteral("0.0"));
    laidOut();
    EXPECT_EQ(wide->width(), 80);
}

// Where it cannot widen, a number a little too long is drawn whole in a smaller font; the plain line
// edit shows only a part of it.
TEST_F(WholeTextBoxTest, WithoutRoomANumberShowsWholeInASmallerFont) {
    const auto show = [this](const QString& text) { Show(text); };
    for (const char* number : {"2064512345.5", "-206451234.25"}) {
        SCOPED_TRACE(number);
        const QString text = QString::fromLatin1(number);
        Show(text);
        EXPECT_FALSE(box.Fits());
        EXPECT_EQ(box.ShownText(), text);
        EXPECT_LT(box.ShownFont().pointSizeF(), box.font().pointSizeF());
        EXPECT_GE(box.ShownFont().pointSizeF(), box.font().pointSizeF() * WholeTextBox::SmallestFont - 0.01);
        EXPECT_TRUE(test::ShowsBothEnds(box, show, text));
        EXPECT_FALSE(test::ShowsBothEnds(plain, show, text)) << "a plain line edit was expected to cut it";
    }
}

// Beyond what the smallest font holds, the text ends in an ellipsis: visibly cut, never another number.
TEST_F(WholeTextBoxTest, BeyondTheSmallestFontItEndsInAnEllipsis) {
    for (const char* number : {"11153634720000.0", "123456789012345678901234567890.5"}) {
        SCOPED_TRACE(number);
        const QString text = QString::fromLatin1(number);
        Show(text);
        EXPECT_EQ(box.ShownFont().pointSizeF(), box.font().pointSizeF() * WholeTextBox::SmallestFont);
        const QString shown = box.ShownText();
        ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        EXPECT_TRUE(text.startsWith(shown.chopped(1)));
        EXPECT_GT(shown.size(), 8);
        // The box is a line edit still: what it holds is the whole text.
        EXPECT_EQ(box.text(), text);
    }
}

} // namespace
} // namespace kestrava
