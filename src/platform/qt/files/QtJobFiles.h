#pragma once
#include "platform/JobFiles.h"

namespace kestrava {

// Job files through QJsonDocument, written with QSaveFile (a temporary file renamed over the old one).
class QtJobFiles : public JobFiles {
public:
    JsonValue Read(const std::string& path) const override;
    void Write(const std::string& path, const JsonValue& document) override;
    std::optional<std::string> Sha256(const std::string& path) const override;

    // The text of a document as the file holds it, and back (throws JobFileError).
    static std::string ToText(const JsonValue& document);
    static JsonValue FromText(const std::string& text);
};

} // namespace kestrava
