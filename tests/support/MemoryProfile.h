#pragma once
#include "platform/Profile.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kestrava::testing {

// A profile held in memory: names compare without regard to case; writes are kept in order so tests
// can check the write order; Commit can be made to fail
// and a save problem can be given.
class MemoryProfile : public Profile {
public:
    std::optional<std::string> Read(const std::string& section, const std::string& key) const override {
        auto it = values_.find({Lower(section), Lower(key)});
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }
    void Write(const std::string& section, const std::string& key, const std::string& value) override {
        values_[{Lower(section), Lower(key)}] = value;
        Writes.emplace_back(section + "/" + key, value);
    }
    void Commit() override {
        if (FailCommit) throw ProfileError("/nowhere/Kestrava.Ini", "the disk is full");
        ++Commits;
    }
    std::optional<std::string> SaveProblem() const override { return Problem; }
    void Set(const std::string& key, const std::string& value) { values_[{"main", Lower(key)}] = value; }

    std::vector<std::pair<std::string, std::string>> Writes;
    int Commits = 0;
    bool FailCommit = false;
    std::optional<std::string> Problem;

private:
    static std::string Lower(std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
        return s;
    }
    std::map<std::pair<std::string, std::string>, std::string> values_;
};

} // namespace kestrava::testing
