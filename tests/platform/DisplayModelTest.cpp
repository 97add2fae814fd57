/*
 * Checks the display model, which keeps the state of named controls and tells its listeners which
 * field of which control changed. Writes go through the setters; a listener hears only of values
 * that differ from the stored ones, and a control must be declared before it is read or written.
 * The later tests change the list of listeners while a change is being told.
 */
#include "platform/DisplayModel.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kestrava {
namespace {

using Field = DisplayModel::Field;

class DisplayModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Fields left out take their defaults: visible, enabled and not checked.
        model.Declare("TxtArea", ControlState{"0.0", colours::White});
        model.Declare("Light1", ControlState{"", colours::Red});
        // Subscribed after the declarations, so heard can hold only what the test itself causes.
        model.Subscribe([this](const std::string& name, Field field) { heard.emplace_back(name, field); });
    }
    DisplayModel model;
    std::vector<std::pair<std::string, Field>> heard;
};

TEST_F(DisplayModelTest, NotifiesEachRealChangeOnce) {
    model.SetText("TxtArea", "12.5");
    model.SetColour("Light1", colours::Green);
    model.SetVisible("TxtArea", false);
    model.SetEnabled("TxtArea", false);
    model.SetChecked("Light1", true);
    // Appending is reported as a change of Text, like a plain write; "12.5" becomes "12.5 m".
    model.AppendText("TxtArea", " m");

    std::vector<std::pair<std::string, Field>> expected{{"TxtArea", Field::Text},    {"Light1", Field::Colour},
                                                        {"TxtArea", Field::Visible}, {"TxtArea", Field::Enabled},
                                                        {"Light1", Field::Checked},  {"TxtArea", Field::Text}};
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(model.Text("TxtArea"), "12.5 m");
    EXPECT_EQ(model.Colour("Light1"), colours::Green);
    EXPECT_FALSE(model.Visible("TxtArea"));
    EXPECT_FALSE(model.Enabled("TxtArea"));
    EXPECT_TRUE(model.Checked("Light1"));
}

TEST_F(DisplayModelTest, WritingTheSameValueNotifiesNobody) {
    // These are the values from SetUp and the defaults, so nothing changes. Appending an empty
    // string counts as no change either.
    model.SetText("TxtArea", "0.0");
    model.SetColour("Light1", colours::Red);
    model.SetVisible("TxtArea", true);
    model.SetEnabled("TxtArea", true);
    model.SetChecked("Light1", false);
    model.AppendText("TxtArea", "");
    EXPECT_TRUE(heard.empty());
}

TEST_F(DisplayModelTest, UnknownNamesAreRefused) {
    EXPECT_FALSE(model.Has("TxtNothing"));
    EXPECT_TRUE(model.Has("TxtArea"));
    // Reading an undeclared control throws just as writing does, so a misspelt name cannot pass as
    // an empty text.
    EXPECT_THROW(model.Text("TxtNothing"), std::logic_error);
    EXPECT_THROW(model.SetText("TxtNothing", "x"), std::logic_error);
    EXPECT_THROW(model.SetChecked("TxtNothing", true), std::logic_error);
    EXPECT_TRUE(heard.empty());
    // The names come back sorted, not in the order they were declared: TxtArea was declared first.
    EXPECT_EQ(model.Names(), (std::vector<std::string>{"Light1", "TxtArea"}));
}

TEST_F(DisplayModelTest, UnsubscribedListenerHearsNothingMore) {
    int calls = 0;
    int id = model.Subscribe([&](const std::string&, Field) { ++calls; });
    model.SetText("TxtArea", "1");
    model.Unsubscribe(id);
    model.SetText("TxtArea", "2");
    EXPECT_EQ(calls, 1);
    // The fixture's own listener still hears both changes; taking out one listener must not
    // disturb another.
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(DisplayModelTest, ListenerMayUnsubscribeItselfWhileNotified) {
    int calls = 0;
    // Declared before the call and captured by reference, because the listener needs the number
    // that Subscribe returns only afterwards.
    int id = 0;
    id = model.Subscribe([&](const std::string&, Field) {
        ++calls;
        // The model must withstand losing the listener it is just calling.
        model.Unsubscribe(id);
    });
    model.SetText("TxtArea", "1");
    model.SetText("TxtArea", "2");
    EXPECT_EQ(calls, 1);
}

// A window that goes away while a change is told (its destructor unsubscribes) must not be called for
// that change any more; one that comes in hears from the next change on.
TEST_F(DisplayModelTest, ListenersRemovedOrAddedWhileNotifiedTakeEffectAtOnceAndNextTime) {
    std::vector<std::string> order;
    int late = 0;
    int removed = 0;
    model.Subscribe([&](const std::string& name, Field) {
        order.push_back("first:" + name);
        // True only during the first change, so the swap happens once and later changes do not add
        // more listeners.
        if (removed != 0) {
            model.Unsubscribe(removed);
            removed = 0;
            model.Subscribe([&](const std::string& n, Field) { order.push_back("late:" + n); ++late; });
        }
    });
    // Subscribed after the first listener and so called after it, which gives that one the chance
    // to remove it before its turn.
    removed = model.Subscribe([&](const std::string& name, Field) { order.push_back("removed:" + name); });
    model.SetText("TxtArea", "1");
    model.SetColour("Light1", colours::Green);
    // On the first change only "first" is heard: "removed" is already gone and "late" has just
    // come in. The second change reaches "first" and then "late".
    EXPECT_EQ(order, (std::vector<std::string>{"first:TxtArea", "first:Light1", "late:Light1"}));
    EXPECT_EQ(late, 1);
    EXPECT_EQ(heard.size(), 2u);
}

} // namespace
} // namespace kestrava
