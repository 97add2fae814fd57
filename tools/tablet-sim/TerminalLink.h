#pragma once
#include <string>

namespace kestrava::tabletsim {

// A symbolic link with a fixed name to the simulator's terminal, whose own name changes at every
// start, so that the program's settings can name the link once. Removed again when it goes, unless
// something else has taken its place meanwhile.
class TerminalLink {
public:
    TerminalLink() = default;
    // Makes `link` point to `target`. A link left by an earlier run is replaced; anything else
    // already at `link` (a file, a folder) is kept and refused. Throws std::runtime_error with the reason.
    TerminalLink(std::string link, std::string target);
    ~TerminalLink();
    TerminalLink(const TerminalLink&) = delete;
    TerminalLink& operator=(const TerminalLink&) = delete;

    // Removes the link if it still points to the target. Safe to call more than once.
    void Remove();

private:
    std::string link_;
    std::string target_;
};

} // namespace kestrava::tabletsim
