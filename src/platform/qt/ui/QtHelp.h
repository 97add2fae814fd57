#pragma once
#include "platform/Help.h"

#include <memory>

namespace kestrava {

class HelpWindow;

// Opens the help window at a topic. The window is made on first use and kept, so it remembers
// its size, place and history for the rest of the run.
class QtHelp : public Help {
public:
    QtHelp();
    ~QtHelp() override;
    QtHelp(const QtHelp&) = delete;
    QtHelp& operator=(const QtHelp&) = delete;

    void ShowTopic(int topic) override;
    // Nothing until the first topic is shown.
    HelpWindow* Window() const { return window_.get(); }

private:
    std::unique_ptr<HelpWindow> window_;
};

} // namespace kestrava
