#pragma once
#include "platform/JsonValue.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace kestrava {

// A job file that could not be read or written: the reason in words a user understands.
class JobFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Job files on disk: JSON text in UTF-8, written whole to a temporary file that then replaces the
// old one, so a failed save never leaves a half-written job.
class JobFiles {
public:
    virtual ~JobFiles() = default;
    // Throws JobFileError when the file cannot be read or is not JSON.
    virtual JsonValue Read(const std::string& path) const = 0;
    // Throws JobFileError; the old file is then as it was.
    virtual void Write(const std::string& path, const JsonValue& document) = 0;
    // The SHA-256 of a file in lower-case hex, nothing when it cannot be read.
    virtual std::optional<std::string> Sha256(const std::string& path) const = 0;
};

} // namespace kestrava
