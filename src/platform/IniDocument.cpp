/*
 * Reads initialisation text into lines and name indexes, and writes it back with changes merged
 * in. The constructor cuts the content at line ends and hands each line to Parse, which records
 * offsets into content_ and indexes the first line of each section and key. Value looks a key up
 * through that index; Merged uses it to place each entry of an IniWrites and then copies the lines
 * in order. Lookups and writes build names through the same folding, so spelling differences in
 * case or outer blanks do not matter.
 */
#include "platform/IniDocument.h"

#include <algorithm>
#include <cstring>

namespace kestrava {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Only A to Z change, whatever the locale; the bytes of UTF-8 letters beyond ASCII pass through
// untouched.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

void AppendFolded(std::string& out, std::string_view name) {
    const std::size_t at = out.size();
    out.resize(at + name.size());
    for (std::size_t i = 0; i < name.size(); ++i) out[at + i] = Lower(name[i]);
}

std::string Folded(std::string_view name) {
    std::string folded;
    AppendFolded(folded, name);
    return folded;
}

// "]" never stands in a section name, so it keeps the two names apart.
std::string KeyName(std::string_view section, std::string_view key) {
    return Folded(ini::Trim(section)) + "]" + Folded(ini::Trim(key));
}

bool IsQuote(char c) { return c == '"' || c == '\''; }

bool EnclosedInQuotes(std::string_view s) { return s.size() >= 2 && IsQuote(s.front()) && s.back() == s.front(); }

// The value text that reads back as `value`.
void AppendEncoded(std::string& out, std::string_view value) {
    // Reading trims blanks and strips one pair of quotes, so these values need a pair to lose: 'x'
    // with its quotes is written as "'x'" and comes back as 'x'.
    const bool quoted =
        !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) || EnclosedInQuotes(value));
    if (quoted) out += '"';
    out += value;
    if (quoted) out += '"';
}

void AppendKey(std::string& out, const IniWrites::Entry& entry) {
    out += entry.Key;
    out += '=';
    AppendEncoded(out, entry.Value);
    out += "\r\n";
}

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

} // namespace

std::string_view ini::Trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

void IniWrites::Set(const std::string& section, const std::string& key, std::string value) {
    // The index is the place the entry will take if it is new. For a known name emplace changes
    // nothing, and the spelling of the first write stays.
    auto [found, added] = byName_.emplace(KeyName(section, key), entries_.size());
    if (added) entries_.push_back(Entry{section, key, std::move(value)});
    else entries_[found->second].Value = std::move(value);
}

// The pointer leads into entries_, so a later Set that adds an entry may invalidate it.
const IniWrites::Entry* IniWrites::Find(std::string_view section, std::string_view key) const {
    auto found = byName_.find(KeyName(section, key));
    return found == byName_.end() ? nullptr : &entries_[found->second];
}

IniDocument::IniDocument(std::string content) : content_(std::move(content)) {
    const std::size_t size = content_.size();
    lines_.reserve(static_cast<std::size_t>(std::count(content_.begin(), content_.end(), '\n')) + 1);
    // The next LF and CR at or after `start`, each searched for again only once it is passed.
    auto next = [&](char c, std::size_t from) {
        const void* at = std::memchr(content_.data() + from, c, size - from);
        return at ? static_cast<std::size_t>(static_cast<const char*>(at) - content_.data()) : size;
    };
    ParseState state;
    std::size_t start = 0, lf = next('\n', 0), cr = next('\r', 0);
    while (start < size) {
        // A position still ahead of start stays valid, and size stands for "none left", so the
        // text is scanned once for each character even when one of them never occurs.
        if (lf < start) lf = next('\n', start);
        if (cr < start) cr = next('\r', start);
        const std::size_t end = std::min(lf, cr);
        std::size_t after = end == size ? size : end + 1;
        // CR LF counts as one line end: in "a\r\nb" the line ends at 1 and the next starts at 3.
        // An LF followed by CR remains two line ends.
        if (end == cr && after < size && content_[after] == '\n') ++after;
        Parse(start, end, state);
        start = after;
    }
}

void IniDocument::Parse(std::size_t begin, std::size_t end, ParseState& state) {
    Line line{begin, end, 0, Kind::Other};
    std::string_view body(content_.data() + begin, end - begin);
    std::size_t offset = 0;
    // A byte order mark is skipped for matching on the first line only. Line.Begin still points
    // before it, so Merged writes it out again.
    if (lines_.empty() && body.substr(0, Utf8Bom.size()) == Utf8Bom) offset = Utf8Bom.size();
    body.remove_prefix(offset);
    std::size_t first = 0;
    while (first < body.size() && IsBlank(body[first])) ++first;
    const std::size_t index = lines_.size();
    // Files of millions of lines repeat the same few names: looked up in a reused buffer, a name costs
    // no allocation unless it is new.
    if (first < body.size() && body[first] == '[') {
        std::string_view name = body.substr(first + 1);
        // Without a closing bracket find gives npos and the rest of the line is the name.
        name = name.substr(0, name.find(']'));
        line.LineKind = Kind::Section;
        state.Name.clear();
        AppendFolded(state.Name, ini::Trim(name));
        state.Name += ']';
        // The same section again is known already.
        if (state.Name != state.Section) {
            // Swapping keeps both buffers for reuse. Section names are indexed without the "]"
            // that ends state.Section, as Merged looks them up by the folded name alone.
            state.Section.swap(state.Name);
            const std::string_view folded(state.Section.data(), state.Section.size() - 1);
            if (!sections_.contains(folded)) sections_.emplace(folded, index);
        }
        state.InSection = true;
    } else if (first < body.size() && body[first] != ';' && state.InSection) {
        // The first "=" divides the line, so "a=b=c" is key a with value "b=c". A line with no "="
        // or with nothing before it stays Other.
        std::size_t equals = body.find('=');
        std::string_view key = equals == std::string_view::npos ? std::string_view() : ini::Trim(body.substr(0, equals));
        if (!key.empty()) {
            std::size_t valueAt = equals + 1;
            while (valueAt < body.size() && IsBlank(body[valueAt])) ++valueAt;
            line.LineKind = Kind::Key;
            line.ValueAt = begin + offset + valueAt;
            state.Name.assign(state.Section);
            AppendFolded(state.Name, key);
            // Only the first line of a key is indexed. A section opened again shares the same
            // prefix, so keys in its later blocks are found too, unless an earlier block has them.
            if (!keys_.contains(state.Name)) keys_.emplace(state.Name, index);
        }
    }
    lines_.push_back(line);
}

std::string_view IniDocument::Text(const Line& line) const {
    return std::string_view(content_.data() + line.Begin, line.End - line.Begin);
}

std::optional<std::string> IniDocument::Value(std::string_view section, std::string_view key) const {
    auto found = keys_.find(KeyName(section, key));
    if (found == keys_.end()) return std::nullopt;
    const Line& line = lines_[found->second];
    // Blanks before the value were skipped in Parse; trimming here removes those after it. Quotes
    // come off after that, so blanks inside them survive.
    std::string_view value = ini::Trim(std::string_view(content_.data() + line.ValueAt, line.End - line.ValueAt));
    if (EnclosedInQuotes(value)) value = value.substr(1, value.size() - 2);
    return std::string(value);
}

// Gives the section line itself when the block has no keys. Comments and blank lines after the
// last key are passed over, so an added key lands above them: for "[A]", "x=1", "", "[B]" the
// answer is the line of x=1.
std::size_t IniDocument::EndOfFirstBlock(std::size_t sectionLine) const {
    std::size_t last = sectionLine;
    for (std::size_t j = sectionLine + 1; j < lines_.size() && lines_[j].LineKind != Kind::Section; ++j)
        if (lines_[j].LineKind == Kind::Key) last = j;
    return last;
}

std::string IniDocument::Merged(const IniWrites& writes) const {
    // Where each write goes: over a line, after a line, or into a new section at the end.
    struct Placed {
        std::size_t Line;
        bool Replaces;
        const IniWrites::Entry* Entry;
    };
    std::vector<Placed> placed;
    std::unordered_map<std::string, std::size_t> blockEnds; // by folded section name
    std::vector<std::pair<std::string, std::vector<const IniWrites::Entry*>>> newSections;
    std::size_t extra = 0;
    for (const auto& entry : writes.Entries()) {
        // The 12 covers the most an entry can add around its texts: "=", two quotes and CR LF make
        // 5, and a new section's blank line, brackets and CR LF make 6.
        extra += entry.Section.size() + entry.Key.size() + entry.Value.size() + 12;
        if (auto key = keys_.find(KeyName(entry.Section, entry.Key)); key != keys_.end()) {
            placed.push_back({key->second, true, &entry});
            continue;
        }
        const std::string section = Folded(ini::Trim(entry.Section));
        if (auto first = sections_.find(section); first != sections_.end()) {
            auto [end, added] = blockEnds.emplace(section, 0);
            // The block is walked once per section, however many keys are added to it.
            if (added) end->second = EndOfFirstBlock(first->second);
            placed.push_back({end->second, false, &entry});
            continue;
        }
        // Compared folded, so entries that spell a new section differently still share one
        // heading.
        auto known = std::find_if(newSections.begin(), newSections.end(),
                                  [&](const auto& s) { return Folded(s.first) == section; });
        if (known == newSections.end()) known = newSections.insert(newSections.end(), {entry.Section, {}});
        known->second.push_back(&entry);
    }
    // By line, a replaced line before the keys added after it, added keys in the order written.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        // At most one entry replaces a given line, since names are unique in both IniWrites and
        // keys_. It must come first: the loop below checks only the next entry for a replacement
        // and writes the others as new lines. Writing x=2 and y=3 over "[A]", "x=1" gives "[A]",
        // "x=2", "y=3".
        return a.Line != b.Line ? a.Line < b.Line : a.Replaces > b.Replaces;
    });

    std::string out;
    out.reserve(content_.size() + 2 * lines_.size() + extra);
    bool lastLineBlank = true; // nothing written yet needs no blank line after it
    auto next = placed.begin();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (next != placed.end() && next->Line == i && next->Replaces) {
            // Everything up to the value is copied, so the key's spelling and the blanks around
            // "=" stay: "Key =  old" becomes "Key =  new".
            out.append(content_, line.Begin, line.ValueAt - line.Begin);
            AppendEncoded(out, next->Entry->Value);
            lastLineBlank = false;
            ++next;
        } else {
            out += Text(line);
            lastLineBlank = ini::Trim(Text(line)).empty();
        }
        // Each line gets CR LF whatever it ended in before, and a last line that had no line end
        // gains one, so text added after it starts on its own line.
        out += "\r\n";
        for (; next != placed.end() && next->Line == i; ++next) {
            AppendKey(out, *next->Entry);
            lastLineBlank = false;
        }
    }
    for (const auto& [name, entries] : newSections) {
        // A blank line keeps a new section apart from what the file already holds.
        if (!lastLineBlank) out += "\r\n";
        out += "[" + name + "]\r\n";
        for (const auto* entry : entries) AppendKey(out, *entry);
        lastLineBlank = false;
    }
    return out;
}

} // namespace kestrava
