/*
 * Owns one symbolic link from construction until Remove or destruction. Both ends check what is at
 * the path first, so that only a symbolic link is replaced and only a link still holding this
 * target is deleted.
 */
#include "TerminalLink.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kestrava::tabletsim {

namespace {

// Where a symbolic link points, or nothing when `path` is not one.
bool ReadLink(const std::string& path, std::string& target) {
    std::vector<char> buffer(4096);
    const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (n < 0) return false;
    // readlink adds no terminating zero, so the length comes from its result.
    target.assign(buffer.data(), static_cast<std::size_t>(n));
    return true;
}

} // namespace

TerminalLink::TerminalLink(std::string link, std::string target) : link_(std::move(link)), target_(std::move(target)) {
    struct stat info {};
    // lstat examines the link itself, so one whose target is gone is still found and replaced.
    if (::lstat(link_.c_str(), &info) == 0) {
        if (!S_ISLNK(info.st_mode)) throw std::runtime_error(link_ + " exists and is not a symbolic link; left as it is");
        if (::unlink(link_.c_str()) != 0)
            throw std::runtime_error("cannot replace " + link_ + ": " + std::strerror(errno));
    }
    if (::symlink(target_.c_str(), link_.c_str()) != 0)
        throw std::runtime_error("cannot make the link " + link_ + ": " + std::strerror(errno));
}

TerminalLink::~TerminalLink() { Remove(); }

void TerminalLink::Remove() {
    if (link_.empty()) return;
    std::string now;
    if (ReadLink(link_, now) && now == target_) ::unlink(link_.c_str());
    // The empty name marks the work as done, so the destructor does nothing after an explicit
    // Remove.
    link_.clear();
}

} // namespace kestrava::tabletsim
