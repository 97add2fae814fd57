/*
 * Keeps the state of each named control and tells listeners which field of which control changed.
 * The setters look the control up, return early when the value is the same, and otherwise store it
 * before calling Notify, so a listener reading the model sees the new value. Listeners may write
 * to the model or change the subscriptions while being told; a depth counter puts off erasing them
 * until the outermost Notify ends.
 */
#include "platform/DisplayModel.h"

#include <stdexcept>

namespace kestrava {

// Declaring a name again replaces its whole state, and listeners are not told.
void DisplayModel::Declare(const std::string& name, ControlState initial) { controls_[name] = std::move(initial); }

bool DisplayModel::Has(std::string_view name) const { return controls_.find(name) != controls_.end(); }

// An undeclared name throws instead of creating an entry; Has asks without that risk.
const ControlState& DisplayModel::Get(std::string_view name) const {
    auto it = controls_.find(name);
    if (it == controls_.end()) throw std::logic_error("no control named " + std::string(name));
    return it->second;
}

std::vector<std::string> DisplayModel::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, state] : controls_) names.push_back(name);
    return names;
}

ControlState& DisplayModel::Mutable(std::string_view name) {
    auto it = controls_.find(name);
    if (it == controls_.end()) throw std::logic_error("no control named " + std::string(name));
    return it->second;
}

void DisplayModel::Notify(const std::string& name, Field field) {
    // A listener may subscribe or unsubscribe: one subscribed now first hears of the next change, one
    // removed now hears nothing more. Map nodes stay where they are, so the walk survives both.
    const int last = nextListener_ - 1;
    // Counts depth rather than setting a flag: a listener that calls a setter starts a Notify
    // inside this one, and erasing there could remove the entry the outer walk stands on.
    ++notifying_;
    for (auto it = listeners_.begin(); it != listeners_.end() && it->first <= last; ++it)
        if (!it->second.Removed) it->second.Call(name, field);
    if (--notifying_ == 0 && removedWhileNotifying_) {
        removedWhileNotifying_ = false;
        std::erase_if(listeners_, [](const auto& entry) { return entry.second.Removed; });
    }
}

void DisplayModel::SetText(std::string_view name, const std::string& text) {
    auto& c = Mutable(name);
    if (c.Text == text) return;
    c.Text = text;
    Notify(std::string(name), Field::Text);
}

// Empty text returns before the lookup, so it does not throw even for an undeclared name.
void DisplayModel::AppendText(std::string_view name, const std::string& text) {
    if (text.empty()) return;
    auto& c = Mutable(name);
    c.Text += text;
    Notify(std::string(name), Field::Text);
}

void DisplayModel::SetColour(std::string_view name, Rgb colour) {
    auto& c = Mutable(name);
    if (c.Colour == colour) return;
    c.Colour = colour;
    Notify(std::string(name), Field::Colour);
}

void DisplayModel::SetVisible(std::string_view name, bool visible) {
    auto& c = Mutable(name);
    if (c.Visible == visible) return;
    c.Visible = visible;
    Notify(std::string(name), Field::Visible);
}

void DisplayModel::SetEnabled(std::string_view name, bool enabled) {
    auto& c = Mutable(name);
    if (c.Enabled == enabled) return;
    c.Enabled = enabled;
    Notify(std::string(name), Field::Enabled);
}

void DisplayModel::SetChecked(std::string_view name, bool checked) {
    auto& c = Mutable(name);
    if (c.Checked == checked) return;
    c.Checked = checked;
    Notify(std::string(name), Field::Checked);
}

int DisplayModel::Subscribe(Listener listener) {
    int id = nextListener_++;
    listeners_[id] = Entry{std::move(listener)};
    return id;
}

// An unknown id is ignored, so removing a listener twice does no harm. During a notification the
// entry is only marked, since destroying a function while it runs is undefined.
void DisplayModel::Unsubscribe(int id) {
    auto it = listeners_.find(id);
    if (it == listeners_.end()) return;
    if (notifying_ == 0) {
        listeners_.erase(it);
        return;
    }
    it->second.Removed = true;
    removedWhileNotifying_ = true;
}

} // namespace kestrava
