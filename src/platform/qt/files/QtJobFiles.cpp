/*
 * Turns a JsonValue tree into indented JSON text and back by way of Qt's JSON types, and moves
 * that text to and from disk through atomic_file. ToText and FromText do the conversion without
 * touching a file; Read and Write add the disk access and turn a ProfileError from it into a
 * JobFileError.
 */
#include "platform/qt/files/QtJobFiles.h"

#include "platform/qt/files/FileHash.h"

#include "platform/AtomicFile.h"
#include "platform/Profile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include <cmath>

namespace kestrava {

namespace {

QJsonValue ToQt(const JsonValue& v) {
    switch (v.GetType()) {
    case JsonValue::Type::Null: return QJsonValue(QJsonValue::Null);
    case JsonValue::Type::Bool: return QJsonValue(v.AsBool());
    case JsonValue::Type::Number:
        // Qt would write it as null, and the job could not be opened again.
        if (!std::isfinite(v.AsNumber())) throw JobFileError("the job holds a number that is not finite");
        return QJsonValue(v.AsNumber());
    case JsonValue::Type::String: return QJsonValue(QString::fromStdString(v.AsString()));
    case JsonValue::Type::Array: {
        QJsonArray a;
        for (const JsonValue& item : v.Items()) a.append(ToQt(item));
        return a;
    }
    case JsonValue::Type::Object: {
        // QJsonObject sorts its keys; the order has no meaning in the file.
        QJsonObject o;
        // Find is dereferenced unchecked because each key comes from the same object's Keys().
        for (const std::string& key : v.Keys()) o.insert(QString::fromStdString(key), ToQt(*v.Find(key)));
        return o;
    }
    }
    return {};
}

// Recurses once per level of nesting, as ToQt does. Numbers pass through double, so whole numbers
// are exact only up to 2^53.
JsonValue FromQt(const QJsonValue& v) {
    switch (v.type()) {
    case QJsonValue::Bool: return JsonValue(v.toBool());
    case QJsonValue::Double: return JsonValue(v.toDouble());
    case QJsonValue::String: return JsonValue(v.toString().toStdString());
    case QJsonValue::Array: {
        JsonValue a = JsonValue::Array();
        for (const QJsonValue& item : v.toArray()) a.Push(FromQt(item));
        return a;
    }
    case QJsonValue::Object: {
        JsonValue o = JsonValue::Object();
        const QJsonObject object = v.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) o.Set(it.key().toStdString(), FromQt(it.value()));
        return o;
    }
    // Null and undefined both become a default JsonValue.
    default: return {};
    }
}

} // namespace

std::string QtJobFiles::ToText(const JsonValue& document) {
    const QJsonValue v = ToQt(document);
    // A QJsonDocument has an array or an object at its root, so the document passed in must be one
    // of these; toObject() gives an empty object for anything else.
    const QJsonDocument doc = v.isArray() ? QJsonDocument(v.toArray()) : QJsonDocument(v.toObject());
    return doc.toJson(QJsonDocument::Indented).toStdString();
}

JsonValue QtJobFiles::FromText(const std::string& text) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    // The document is null only when parsing failed; an empty object or array is not null and
    // passes.
    if (doc.isNull())
        throw JobFileError("it is not a readable job file (" + error.errorString().toStdString() + " at character " +
                           std::to_string(error.offset) + ")");
    return doc.isArray() ? FromQt(QJsonValue(doc.array())) : FromQt(QJsonValue(doc.object()));
}

JsonValue QtJobFiles::Read(const std::string& path) const {
    atomic_file::RegularFile file;
    try {
        file = atomic_file::ReadRegular(path, static_cast<std::size_t>(LargestJobBytes));
    } catch (const ProfileError& e) {
        throw JobFileError(e.what());
    }
    // Checked before parsing, so text over the limit never reaches FromText. The message works out
    // its figure from the constant: 16 * 1024 * 1024 / (1024 * 1024) gives 16.
    if (file.TooLarge)
        throw JobFileError("it is far too large to be a job file (more than " +
                           std::to_string(LargestJobBytes / (1024 * 1024)) + " MB)");
    return FromText(file.Text);
}

void QtJobFiles::Write(const std::string& path, const JsonValue& document) {
    try {
        // The text is complete before Replace is called, so a number that is not finite throws
        // while the old file is still untouched.
        atomic_file::Replace(path, ToText(document));
    } catch (const ProfileError& e) {
        throw JobFileError(e.what());
    }
}

std::optional<std::string> QtJobFiles::Sha256(const std::string& path) const { return Sha256OfFile(path); }

} // namespace kestrava
