#pragma once
#include "platform/JobFiles.h"

namespace kestrava {

// Job files through QJsonDocument. Written as the settings file is (a temporary file beside it, every
// write checked, renamed over the old one; a link is followed, but never to a device or a pipe). Read
// only from a regular file, without waiting on a pipe, and at most LargestJobBytes of it.
class QtJobFiles : public JobFiles {
public:
    // The point list holds 999 points, some 100 kB as a job; parsing takes some 25 times a file's size,
    // so anything beyond this is refused unread.
    static constexpr long long LargestJobBytes = 16LL * 1024 * 1024;

    JsonValue Read(const std::string& path) const override;
    void Write(const std::string& path, const JsonValue& document) override;
    std::optional<std::string> Sha256(const std::string& path) const override;

    // The text of a document as the file holds it, and back (throws JobFileError).
    static std::string ToText(const JsonValue& document);
    static JsonValue FromText(const std::string& text);
};

} // namespace kestrava
