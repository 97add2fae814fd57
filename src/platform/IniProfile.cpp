/*
 * Holds the parsed file and the writes made since loading side by side. Reading asks the writes
 * first and then the document, while committing merges the writes into a fresh read of the file.
 */
#include "platform/IniProfile.h"

#include "platform/AtomicFile.h"

#include <stdexcept>
#include <string_view>

namespace kestrava {

IniProfile::IniProfile(std::string path)
    : path_(std::move(path)), document_(atomic_file::Read(path_).value_or(std::string())) {}

std::optional<std::string> IniProfile::Read(const std::string& section, const std::string& key) const {
    if (const auto* written = writes_.Find(section, key)) return written->Value;
    return document_.Value(section, key);
}

void IniProfile::Write(const std::string& section, const std::string& key, const std::string& value) {
    auto badName = [](const std::string& name, std::string_view forbidden) {
        return name.empty() || name != ini::Trim(name) || name.find_first_of(forbidden) != std::string::npos;
    };
    if (badName(section, std::string_view("]\r\n", 3))) throw std::invalid_argument("bad section name: " + section);
    // The empty test in badName runs first, so front() has a character to look at.
    if (badName(key, std::string_view("=\r\n", 3)) || key.front() == '[' || key.front() == ';')
        throw std::invalid_argument("bad key name: " + key);
    writes_.Set(section, key, value.substr(0, value.find_first_of("\r\n")));
}

std::string IniProfile::Text() const { return document_.Merged(writes_); }

void IniProfile::Commit() {
    IniDocument onDisk(atomic_file::Read(path_).value_or(std::string()));
    atomic_file::Replace(path_, onDisk.Merged(writes_));
    // Reached only when the replacement did not throw. The writes are kept, so later reads and
    // commits still apply them.
    document_ = std::move(onDisk);
}

std::optional<std::string> IniProfile::SaveProblem() const { return atomic_file::ReplaceProblem(path_); }

} // namespace kestrava
