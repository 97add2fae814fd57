#pragma once
#include <functional>
#include <optional>
#include <string>

namespace kestrava {

// Lower-case hex SHA-256 of a file's bytes, read a block at a time. `progress` is told the share
// read so far (0 to 1) before every block and may answer false to stop. Nothing when the file
// cannot be read or the reading was stopped.
std::optional<std::string> Sha256OfFile(const std::string& path, const std::function<bool(double)>& progress = {});

} // namespace kestrava
