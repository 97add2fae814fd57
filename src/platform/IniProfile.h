#pragma once
#include "platform/Profile.h"

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kestrava {

// An initialisation file on disk, edited line by line.
//
// Reading: lines end in LF, CR LF or CR; "[name]" opens a section; "key=value" lines belong to the section
// above them; lines starting with ";" and every other line are kept but never matched. Section and key
// names compare without regard to ASCII case, with blanks around them ignored. A value loses the blanks
// around it and then one pair of matching enclosing quotes ("..." or '...'), as the traditional
// readers of this format do. When a section or key appears twice, the first one counts.
//
// Writing: a key's value is replaced in its own line; a missing key goes after the last key of its
// section; a missing section is appended, spelled as given. A value that would not read back as it is
// (blanks at either end, or enclosed in matching quotes) is written inside double quotes. Every line
// the program does not change is kept as it was, in order. Nothing reaches the disk until Commit,
// which writes the file with CR LF line ends.
class IniProfile : public Profile {
public:
    // Loads the file; a missing file (or folder) is an empty profile. Throws ProfileError when the file exists but
    // cannot be read, so that a later Commit never replaces a file the program could not see.
    explicit IniProfile(std::string path);

    std::optional<std::string> Read(const std::string& section, const std::string& key) const override;
    // A value is one line: it is cut at its first CR or LF. Throws std::invalid_argument for a section
    // or key name that the format cannot hold (empty, "]" or "=" or a line break in it, blanks around).
    void Write(const std::string& section, const std::string& key, const std::string& value) override;
    // Writes a temporary file in the file's directory (created when missing), flushes it to the disk
    // and renames it over the file, so the file is either the old one or the new one, never half
    // written. Throws ProfileError; the old file is then intact.
    void Commit() override;

    const std::string& Path() const { return path_; }
    // The file as Commit would write it.
    std::string Text() const;

private:
    enum class Kind { Other, Section, Key };
    struct Line {
        std::string Text;   // as in the file, without its line end
        Kind LineKind = Kind::Other;
        std::string Name;   // section or key name, blanks around removed
        std::size_t ValueAt = 0; // key lines: where the value starts (after "=" and the blanks after it)
    };

    static Line Parse(std::string text, bool firstLine);
    // Index of the key's line, or nothing.
    std::optional<std::size_t> FindKey(const std::string& section, const std::string& key) const;
    // Remembers line `index` for its name, unless an earlier line already holds that name.
    void Remember(const std::string& section, std::size_t index);
    void Insert(std::size_t at, Line line);

    std::string path_;
    std::vector<Line> lines_;
    // The first line of each section name and of each key of a section, by their names in lower case,
    // so that a file of millions of lines loads and saves in one pass rather than one pass a key.
    std::unordered_map<std::string, std::size_t> sections_;
    std::unordered_map<std::string, std::size_t> keys_;
};

} // namespace kestrava
