#pragma once
#include "platform/IniDocument.h"
#include "platform/Profile.h"

#include <optional>
#include <string>

namespace kestrava {

// An initialisation file on disk (the line rules are IniDocument's).
//
// Writes are kept until Commit, which reads the file again and puts them into what is on disk then, so
// that every other key, section, comment and blank line survives, also those edited by hand while the
// program ran. A value that would not read back as it is (blanks at either end, or enclosed in matching
// quotes) is written inside double quotes. The file is written with CR LF line ends.
class IniProfile : public Profile {
public:
    // Loads the file; a missing file (or folder) is an empty profile. Throws ProfileError when the file exists but
    // cannot be read, so that a later Commit never replaces a file the program could not see.
    explicit IniProfile(std::string path);

    // The value last written, else the one in the file as last read.
    std::optional<std::string> Read(const std::string& section, const std::string& key) const override;
    // A value is one line: it is cut at its first CR or LF. Throws std::invalid_argument for a section
    // or key name that the format cannot hold (empty, "]" or "=" or a line break in it, blanks around).
    void Write(const std::string& section, const std::string& key, const std::string& value) override;
    // Reads the file again, applies the writes and replaces the file as atomic_file::Replace does (a
    // link is written through to a regular file, never over a device). Throws ProfileError; the old file
    // is then intact. A file that has become unreadable is not replaced.
    void Commit() override;
    std::optional<std::string> SaveProblem() const override;

    const std::string& Path() const { return path_; }
    // The file as last read, with the writes applied.
    std::string Text() const;

private:
    std::string path_;
    IniDocument document_;
    IniWrites writes_;
};

} // namespace kestrava
