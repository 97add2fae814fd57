#include "platform/IniProfile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrava {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Folded(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) c = Lower(c);
    return folded;
}

// "]" never stands in a section name, so it keeps the two names apart.
std::string KeyName(std::string_view section, std::string_view key) { return Folded(section) + "]" + Folded(key); }

bool IsQuote(char c) { return c == '"' || c == '\''; }

bool EnclosedInQuotes(std::string_view s) { return s.size() >= 2 && IsQuote(s.front()) && s.back() == s.front(); }

// The value text that reads back as `value`.
std::string Encode(std::string_view value) {
    bool needsQuotes = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) || EnclosedInQuotes(value));
    std::string text(value);
    if (needsQuotes) {
        text.insert(text.begin(), '"');
        text.push_back('"');
    }
    return text;
}

std::string SystemReason(const std::string& what) { return what + ": " + std::strerror(errno); }

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

} // namespace

IniProfile::IniProfile(std::string path) : path_(std::move(path)) {
    int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // No file (or no folder) yet: an empty profile.
        if (errno == ENOENT || errno == ENOTDIR) return;
        throw ProfileError(path_, SystemReason("cannot open " + path_));
    }
    std::string content;
    char chunk[8192];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            std::string reason = SystemReason("cannot read " + path_);
            ::close(fd);
            throw ProfileError(path_, reason);
        }
        if (n == 0) break;
        content.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);

    // Lines end in LF, CR LF or a lone CR; a value can therefore never hold a line break.
    std::size_t breaks = 0;
    for (char c : content) breaks += (c == '\n' || c == '\r');
    lines_.reserve(breaks + 1);
    std::string section;
    bool inSection = false;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find_first_of("\r\n", start);
        std::size_t next = end == std::string::npos ? content.size() : end + 1;
        if (end == std::string::npos) end = content.size();
        else if (content[end] == '\r' && next < content.size() && content[next] == '\n') ++next;
        lines_.push_back(Parse(content.substr(start, end - start), lines_.empty()));
        const Line& line = lines_.back();
        if (line.LineKind == Kind::Section) {
            section = line.Name;
            inSection = true;
        }
        // Keys above the first section belong to none and are never matched.
        if (line.LineKind == Kind::Section || inSection) Remember(section, lines_.size() - 1);
        start = next;
    }
}

void IniProfile::Remember(const std::string& section, std::size_t index) {
    const Line& line = lines_[index];
    if (line.LineKind == Kind::Section) sections_.emplace(Folded(line.Name), index);
    if (line.LineKind == Kind::Key) keys_.emplace(KeyName(section, line.Name), index);
}

void IniProfile::Insert(std::size_t at, Line line) {
    for (auto* names : {&sections_, &keys_})
        for (auto& [name, index] : *names)
            if (index >= at) ++index;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

IniProfile::Line IniProfile::Parse(std::string text, bool firstLine) {
    Line line;
    line.Text = std::move(text);
    std::string_view body = line.Text;
    std::size_t offset = 0;
    if (firstLine && body.substr(0, Utf8Bom.size()) == Utf8Bom) offset = Utf8Bom.size();
    body.remove_prefix(offset);
    std::size_t first = 0;
    while (first < body.size() && IsBlank(body[first])) ++first;
    if (first == body.size() || body[first] == ';') return line;
    if (body[first] == '[') {
        std::string_view name = body.substr(first + 1);
        name = name.substr(0, name.find(']'));
        line.LineKind = Kind::Section;
        line.Name = std::string(Trim(name));
        return line;
    }
    std::size_t equals = body.find('=');
    if (equals == std::string_view::npos) return line;
    std::string_view key = Trim(body.substr(0, equals));
    if (key.empty()) return line;
    std::size_t valueAt = equals + 1;
    while (valueAt < body.size() && IsBlank(body[valueAt])) ++valueAt;
    line.LineKind = Kind::Key;
    line.Name = std::string(key);
    line.ValueAt = offset + valueAt;
    return line;
}

std::optional<std::size_t> IniProfile::FindKey(const std::string& section, const std::string& key) const {
    auto found = keys_.find(KeyName(Trim(section), Trim(key)));
    if (found == keys_.end()) return std::nullopt;
    return found->second;
}

std::optional<std::string> IniProfile::Read(const std::string& section, const std::string& key) const {
    auto index = FindKey(section, key);
    if (!index) return std::nullopt;
    const Line& line = lines_[*index];
    std::string_view value = Trim(std::string_view(line.Text).substr(line.ValueAt));
    if (EnclosedInQuotes(value)) value = value.substr(1, value.size() - 2);
    return std::string(value);
}

void IniProfile::Write(const std::string& section, const std::string& key, const std::string& value) {
    auto badName = [](const std::string& name, std::string_view forbidden) {
        return name.empty() || name != Trim(name) || name.find_first_of(forbidden) != std::string::npos;
    };
    if (badName(section, std::string_view("]\r\n", 3))) throw std::invalid_argument("bad section name: " + section);
    if (badName(key, std::string_view("=\r\n", 3)) || key.front() == '[' || key.front() == ';')
        throw std::invalid_argument("bad key name: " + key);

    std::string encoded = Encode(std::string_view(value).substr(0, value.find_first_of("\r\n")));

    if (auto index = FindKey(section, key)) {
        Line& line = lines_[*index];
        line.Text = line.Text.substr(0, line.ValueAt) + encoded;
        return;
    }
    Line added{key + "=" + encoded, Kind::Key, key, key.size() + 1};
    if (auto first = sections_.find(Folded(section)); first != sections_.end()) {
        std::size_t insertAt = first->second + 1;
        for (std::size_t j = insertAt; j < lines_.size() && lines_[j].LineKind != Kind::Section; ++j)
            if (lines_[j].LineKind == Kind::Key) insertAt = j + 1;
        Insert(insertAt, std::move(added));
        Remember(section, insertAt);
        return;
    }
    // A blank line keeps a new section apart from what the file already holds.
    if (!lines_.empty() && !Trim(lines_.back().Text).empty()) lines_.push_back(Line{});
    lines_.push_back(Line{"[" + section + "]", Kind::Section, section, 0});
    Remember(section, lines_.size() - 1);
    lines_.push_back(std::move(added));
    Remember(section, lines_.size() - 1);
}

std::string IniProfile::Text() const {
    std::string text;
    for (const Line& line : lines_) {
        text += line.Text;
        text += "\r\n";
    }
    return text;
}

// The fuzz build saves thousands of times a second into a scratch folder; a sync per save would cap it
// at a few hundred. The program and its tests always sync.
#ifdef KESTRAVA_NO_SYNC
constexpr bool SyncToDisk = false;
#else
constexpr bool SyncToDisk = true;
#endif

void IniProfile::Commit() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target = path_;
    // Replace what a link points at, not the link.
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec) target = resolved;
    }
    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    fs::create_directories(dir, ec);
    if (ec) throw ProfileError(path_, "cannot create the folder " + dir.string() + ": " + ec.message());

    std::string tmp;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        std::string name = target.filename().string();
        name.insert(name.begin(), '.');
        name += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        tmp = (dir / name).string();
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt >= 100))
            throw ProfileError(path_, SystemReason("cannot create a temporary file in " + dir.string()));
    }
    auto fail = [&](const std::string& what) {
        std::string reason = SystemReason(what);
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        throw ProfileError(path_, reason);
    };

    // The new file keeps the old one's permissions.
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);

    const std::string text = Text();
    std::size_t written = 0;
    while (written < text.size()) {
        ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail("cannot write " + tmp);
        written += static_cast<std::size_t>(n);
    }
    if (SyncToDisk && ::fsync(fd) != 0) fail("cannot flush " + tmp);
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) fail("cannot close " + tmp);
    if (::rename(tmp.c_str(), target.c_str()) != 0) fail("cannot replace " + target.string());

    // Make the rename itself durable; the file is already complete either way.
    int dirFd = SyncToDisk ? ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

} // namespace kestrava
