#pragma once
#include <functional>
#include <optional>
#include <string>

namespace kestrava {

// Which digest code hashes: libcrypto's where it can be opened (it uses the processor's SHA
// instructions: half a gigabyte in well under a second), else Qt's.
enum class DigestCode { Fastest, Qt };

// Lower-case hex SHA-256 of a file's bytes, read a block at a time. `progress` is told the share
// read so far (0 to 1) before every block and may answer false to stop. Nothing when the file
// cannot be read or the reading was stopped.
std::optional<std::string> Sha256OfFile(const std::string& path, const std::function<bool(double)>& progress = {},
                                        DigestCode code = DigestCode::Fastest);

} // namespace kestrava
