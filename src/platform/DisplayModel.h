#pragma once
#include "platform/Rgb.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kestrava {

// What one control shows: its text or caption, colour, and states.
struct ControlState {
    std::string Text;
    Rgb Colour{};
    bool Visible = true;
    bool Enabled = true;
    bool Checked = false;
};

// Every control the logic writes or reads, named after the control (`TxtArea`, `MnuLHist`, `Light1`).
// The shell binds each widget with the same objectName to its entry and feeds user edits back.
// A write that changes nothing notifies nobody, so an unchanged light is not repainted.
class DisplayModel {
public:
    enum class Field { Text, Colour, Visible, Enabled, Checked };
    using Listener = std::function<void(const std::string& name, Field field)>;

    void Declare(const std::string& name, ControlState initial);
    bool Has(std::string_view name) const;
    const ControlState& Get(std::string_view name) const;
    std::vector<std::string> Names() const;

    const std::string& Text(std::string_view name) const { return Get(name).Text; }
    bool Checked(std::string_view name) const { return Get(name).Checked; }
    bool Visible(std::string_view name) const { return Get(name).Visible; }
    bool Enabled(std::string_view name) const { return Get(name).Enabled; }
    Rgb Colour(std::string_view name) const { return Get(name).Colour; }

    void SetText(std::string_view name, const std::string& text);
    void AppendText(std::string_view name, const std::string& text);
    void SetColour(std::string_view name, Rgb colour);
    void SetVisible(std::string_view name, bool visible);
    void SetEnabled(std::string_view name, bool enabled);
    void SetChecked(std::string_view name, bool checked);

    // Listeners are called after every change; the id removes one again.
    int Subscribe(Listener listener);
    void Unsubscribe(int id);

private:
    ControlState& Mutable(std::string_view name);
    void Notify(const std::string& name, Field field);

    std::map<std::string, ControlState, std::less<>> controls_;
    // Ordered by id. One removed while listeners are being told is only marked (it may be the one
    // running) and erased afterwards, so telling them needs no copy of the list.
    struct Entry {
        Listener Call;
        bool Removed = false;
    };
    std::map<int, Entry> listeners_;
    int nextListener_ = 1;
    int notifying_ = 0;
    bool removedWhileNotifying_ = false;
};

} // namespace kestrava
