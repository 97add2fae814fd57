#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kestrava {

namespace ini {
// Without the blanks and tabs at either end.
std::string_view Trim(std::string_view text);
} // namespace ini

// Values to put into an initialisation file, in the order they were first written. Writing a key
// again replaces its value but keeps its place.
class IniWrites {
public:
    struct Entry {
        std::string Section;
        std::string Key;
        std::string Value;
    };
    void Set(const std::string& section, const std::string& key, std::string value);
    const Entry* Find(std::string_view section, std::string_view key) const;
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> byName_;
};

// The text of an initialisation file, split into lines and indexed by section and key name.
//
// Lines end in LF, CR LF or CR; "[name]" opens a section; "key=value" lines belong to the section
// above them; lines starting with ";" and every other line are kept but never matched. Section and key
// names compare without regard to ASCII case, with blanks around them ignored. When a section or key
// appears twice, the first one counts. Keys above the first section belong to none.
class IniDocument {
public:
    IniDocument() = default;
    explicit IniDocument(std::string content);

    // The key's value without the blanks around it and one pair of matching enclosing quotes ("..." or
    // '...'), as the traditional readers of this format do; nothing when the section or key is missing.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;

    // The file with `writes` applied, lines ending in CR LF, made in one pass over the lines: a key's
    // value is replaced in its own line (inside double quotes when it would not read back as it is:
    // blanks at either end, or enclosed in matching quotes); a missing key goes after the last key of the first block of its
    // section; a missing section is appended, spelled as first written, after a blank line.
    std::string Merged(const IniWrites& writes) const;

private:
    enum class Kind : unsigned char { Other, Section, Key };
    struct Line {
        std::size_t Begin = 0; // in content_, the line end not included
        std::size_t End = 0;
        std::size_t ValueAt = 0; // key lines: where the value starts
        Kind LineKind = Kind::Other;
    };

    struct ParseState {
        std::string Section; // the folded name of the section the lines are in, then "]"
        bool InSection = false;
        std::string Name; // scratch
    };
    // Adds the line from `begin` to `end`.
    void Parse(std::size_t begin, std::size_t end, ParseState& state);
    std::string_view Text(const Line& line) const;
    // The line after which keys missing from the first block of a section go.
    std::size_t EndOfFirstBlock(std::size_t sectionLine) const;

    std::string content_;
    std::vector<Line> lines_;
    // The first line of each section and of each key of a section, by their names in lower case.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    using NameIndex = std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>>;
    NameIndex sections_;
    NameIndex keys_;
};

} // namespace kestrava
