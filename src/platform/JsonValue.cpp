/*
 * Objects are two parallel vectors: keys_[i] names items_[i], and lookups walk keys_ from the
 * start.
 */
#include "platform/JsonValue.h"

namespace kestrava {

// The returned reference lasts only until another member is added, since growing items_ can move
// the values.
JsonValue& JsonValue::Set(const std::string& key, JsonValue value) {
    for (std::size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == key) return items_[i] = std::move(value);
    keys_.push_back(key);
    items_.push_back(std::move(value));
    return items_.back();
}

const JsonValue* JsonValue::Find(const std::string& key) const {
    if (type_ != Type::Object) return nullptr;
    for (std::size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == key) return &items_[i];
    return nullptr;
}

bool operator==(const JsonValue& a, const JsonValue& b) {
    if (a.type_ != b.type_) return false;
    switch (a.type_) {
    case JsonValue::Type::Null: return true;
    case JsonValue::Type::Bool: return a.bool_ == b.bool_;
    case JsonValue::Type::Number: return a.number_ == b.number_;
    case JsonValue::Type::String: return a.string_ == b.string_;
    // Member order counts: an object with a then b differs from one with b then a.
    default: return a.items_ == b.items_ && a.keys_ == b.keys_;
    }
}

} // namespace kestrava
