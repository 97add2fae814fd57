#pragma once
#include "platform/DisplayModel.h"

#include <string>
#include <vector>

namespace kestrava {

// A menu item of the main window: its control name, caption, the help topic that F1 opens on it, and
// its state at load. Submenus carry their own items; separators have an empty caption.
struct MenuItem {
    std::string Name;
    std::string Caption;
    std::string Shortcut; // "Ctrl+A", or empty
    int HelpTopic = 0;
    bool Checked = false;
    bool Enabled = true;
    std::vector<MenuItem> Items; // a submenu when not empty
    bool IsSeparator() const { return Caption.empty() && Items.empty(); }
};

// The menu bar, top-level menus in order.
const std::vector<MenuItem>& MainMenu();

// Declares every control of the main window and of the five history windows with its design state:
// texts, colours, visibility, and every menu item with its caption, check mark and enabled state.
void DeclareControls(DisplayModel& model);

// Helpers for the menu arrays: "MnuScale1_3".
std::string ArrayItem(const std::string& array, int index);

} // namespace kestrava
