/*
 * Checks that a text set in a DisplayModel reaches the line edit of the same name once a
 * ModelBinder is bound to the widget tree. The fixture declares each entry and makes its box in
 * one loop, so a single name serves for SetText and for finding the widget. Both tests bind first,
 * then change the model and read the widgets back: one follows the pacing of texts, the other the
 * cursor and tooltip of a long text.
 */
#include "shell/ModelBinder.h"

#include "ShellTestApp.h"

#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace kestrava {
namespace {

class ModelBinderTest : public ::testing::Test {
protected:
    ModelBinderTest() {
        for (const char* name : {"TxtX", "TxtArea"}) {
            model.Declare(name, {"0", {}, true, true, false});
            auto* box = new QLineEdit(&window);
            box->setObjectName(QString::fromLatin1(name));
        }
    }
    std::string Shown(const char* name) const {
        return window.findChild<QLineEdit*>(QString::fromLatin1(name))->text().toStdString();
    }

    // The order counts: a QWidget needs the QApplication before it, and binder, declared last, is
    // destroyed before the window and the model it was given.
    QApplication& app = test::ShellTestApp();
    DisplayModel model;
    QWidget window;
    ModelBinder binder{model};
};

TEST_F(ModelBinderTest, PacedTextShowsAtOnceThenTheLatestWhenItsTimeComes) {
    binder.BindTree(&window);
    binder.PaceTexts({"TxtX"}, 1000); // long enough that nothing here runs into the next slot
    model.SetText("TxtX", "1.0");
    EXPECT_EQ(Shown("TxtX"), "1.0"); // the first change of a slot shows at once
    model.SetText("TxtX", "2.0");
    model.SetText("TxtX", "3.0");
    model.SetText("TxtArea", "12.5");
    EXPECT_EQ(Shown("TxtX"), "1.0");
    EXPECT_EQ(Shown("TxtArea"), "12.5"); // boxes that are not paced show every change
    // The wait turns the event loop, which a delayed text needs to arrive. 2.0 is not expected at
    // any point, as 3.0 replaced it within the slot.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Shown("TxtX") == "3.0"; }, 5000)) << Shown("TxtX");
}

TEST_F(ModelBinderTest, AReadOnlyBoxShowsTheStartOfALongTextAndAllOfItOnHover) {
    auto* box = window.findChild<QLineEdit*>(QStringLiteral("TxtArea"));
    box->setReadOnly(true);
    box->setFixedWidth(80);
    binder.BindTree(&window);
    const std::string long_ = "Settings cannot be saved: cannot write in the folder /a/rather/long/path";
    model.SetText("TxtArea", long_);
    EXPECT_EQ(box->cursorPosition(), 0);
    EXPECT_EQ(box->toolTip().toStdString(), long_);
    model.SetText("TxtArea", "Waiting");
    EXPECT_TRUE(box->toolTip().isEmpty());

    // A box the user types into keeps Qt's own behaviour.
    auto* typed = window.findChild<QLineEdit*>(QStringLiteral("TxtX"));
    typed->setFixedWidth(80);
    model.SetText("TxtX", long_);
    EXPECT_EQ(typed->cursorPosition(), static_cast<int>(long_.size()));
    EXPECT_TRUE(typed->toolTip().isEmpty());
}

} // namespace
} // namespace kestrava
