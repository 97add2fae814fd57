#include "platform/qt/files/QtJobFiles.h"

#include "platform/qt/files/FileHash.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QSaveFile>

namespace kestrava {

namespace {

// A job of 999 points is some 100 kB; anything this large is not a job file.
constexpr qint64 LargestJob = 256LL * 1024 * 1024;

QJsonValue ToQt(const JsonValue& v) {
    switch (v.GetType()) {
    case JsonValue::Type::Null: return QJsonValue(QJsonValue::Null);
    case JsonValue::Type::Bool: return QJsonValue(v.AsBool());
    case JsonValue::Type::Number: return QJsonValue(v.AsNumber());
    case JsonValue::Type::String: return QJsonValue(QString::fromStdString(v.AsString()));
    case JsonValue::Type::Array: {
        QJsonArray a;
        for (const JsonValue& item : v.Items()) a.append(ToQt(item));
        return a;
    }
    case JsonValue::Type::Object: {
        // QJsonObject sorts its keys; the order has no meaning in the file.
        QJsonObject o;
        for (const std::string& key : v.Keys()) o.insert(QString::fromStdString(key), ToQt(*v.Find(key)));
        return o;
    }
    }
    return {};
}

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
    default: return {};
    }
}

} // namespace

std::string QtJobFiles::ToText(const JsonValue& document) {
    const QJsonValue v = ToQt(document);
    const QJsonDocument doc = v.isArray() ? QJsonDocument(v.toArray()) : QJsonDocument(v.toObject());
    return doc.toJson(QJsonDocument::Indented).toStdString();
}

JsonValue QtJobFiles::FromText(const std::string& text) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    if (doc.isNull())
        throw JobFileError("it is not a readable job file (" + error.errorString().toStdString() + " at character " +
                           std::to_string(error.offset) + ")");
    return doc.isArray() ? FromQt(QJsonValue(doc.array())) : FromQt(QJsonValue(doc.object()));
}

JsonValue QtJobFiles::Read(const std::string& path) const {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) throw JobFileError(file.errorString().toStdString());
    if (file.size() > LargestJob) throw JobFileError("it is far too large to be a job file");
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) throw JobFileError(file.errorString().toStdString());
    return FromText(bytes.toStdString());
}

void QtJobFiles::Write(const std::string& path, const JsonValue& document) {
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) throw JobFileError(file.errorString().toStdString());
    const std::string text = ToText(document);
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
        !file.commit())
        throw JobFileError(file.errorString().toStdString());
}

std::optional<std::string> QtJobFiles::Sha256(const std::string& path) const { return Sha256OfFile(path); }

} // namespace kestrava
