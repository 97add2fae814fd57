#pragma once
// A folder of the fuzz target's own under $TMPDIR for the files it writes, removed at a normal exit
// (a crash leaves it, with the input that was being written).
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace kestrava::fuzz {

inline const std::filesystem::path& ScratchDir() {
    static const std::filesystem::path* const dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrava-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        const auto* path = new std::filesystem::path(pattern);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(ScratchDir(), ec);
        });
        return path;
    }();
    return *dir;
}

} // namespace kestrava::fuzz
