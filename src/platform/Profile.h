#pragma once
#include <optional>
#include <stdexcept>
#include <string>

namespace kestrava {

class ProfileError : public std::runtime_error {
public:
    ProfileError(std::string path, const std::string& reason)
        : std::runtime_error(reason), Path(std::move(path)) {}
    std::string Path;
};

// An initialisation file: sections of key=value lines. Section and key names compare without regard
// to case; values are text.
class Profile {
public:
    virtual ~Profile() = default;
    // The stored value, or nothing when the section or key is missing.
    virtual std::optional<std::string> Read(const std::string& section, const std::string& key) const = 0;
    virtual void Write(const std::string& section, const std::string& key, const std::string& value) = 0;
    // Puts the written values into the file for good. Throws ProfileError; the old file is then intact.
    virtual void Commit() = 0;
    // Why a Commit cannot succeed as things stand (the folder cannot be written, ...), or nothing.
    virtual std::optional<std::string> SaveProblem() const = 0;
};

} // namespace kestrava
