#pragma once
#include <cstddef>
#include <optional>
#include <string>

namespace kestrava::atomic_file {

// The whole file, or nothing when there is no file (or no folder) at `path`. Throws ProfileError when
// it is there but cannot be read.
std::optional<std::string> Read(const std::string& path);

// A regular file read whole, without waiting on a pipe: its text, or TooLarge (and no text) when it
// holds more than the bound.
struct RegularFile {
    std::string Text;
    bool TooLarge = false;
};
// Throws ProfileError (its reason without the path) when the file cannot be opened or read, or is not
// a regular file ("it is not a regular file").
RegularFile ReadRegular(const std::string& path, std::size_t maxBytes);

// Puts `text` into the file at `path` so that it is either the old file or the new one, never half
// written: a temporary file beside it, flushed to the disk, renamed over it. A symbolic link is kept
// and the file it points to is replaced; anything but a regular file there (a device, a folder) is
// refused and left alone. Missing folders are made. The new file keeps the old one's permissions.
// Temporary files that an earlier, interrupted replace of this file left behind are removed first.
// Throws ProfileError; the old file is then intact.
void Replace(const std::string& path, const std::string& text);

// Why Replace would fail now (the folder cannot be written, the link points to a device), or nothing.
std::optional<std::string> ReplaceProblem(const std::string& path);

} // namespace kestrava::atomic_file
