#include "shell/main/ModelBinder.h"

#include "../ShellTestApp.h"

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
    EXPECT_TRUE(QTest::qWaitFor([&] { return Shown("TxtX") == "3.0"; }, 5000)) << Shown("TxtX");
}

// A read-only box shows a text longer than itself from its start, and the whole text as its tip.
TEST_F(ModelBinderTest, ALongTextInAReadOnlyBoxShowsItsStart) {
    model.Declare("TxtStatus", {"Inactive", {}, true, true, false});
    auto* box = new QLineEdit(&window);
    box->setObjectName(QStringLiteral("TxtStatus"));
    box->setReadOnly(true);
    box->setFixedWidth(120);
    binder.BindTree(&window);
    const std::string note = "Stored scale 1:0 replaced by 1:200. Stored resolution \"0\" replaced by 100 lines per inch.";
    model.SetText("TxtStatus", note);
    EXPECT_EQ(box->cursorPosition(), 0);
    EXPECT_EQ(box->toolTip().toStdString(), note);
    model.SetText("TxtStatus", "Waiting");
    EXPECT_TRUE(box->toolTip().isEmpty());
}

} // namespace
} // namespace kestrava
