#pragma once
#include <string>
#include <vector>

namespace kestrava {

// A JSON value held without any toolkit: what the job model builds and reads, and what the file
// service turns into text and back. Object members keep their order.
class JsonValue {
public:
    enum class Type { Null, Bool, Number, String, Array, Object };

    JsonValue() = default;
    JsonValue(bool value) : type_(Type::Bool), bool_(value) {}
    JsonValue(double value) : type_(Type::Number), number_(value) {}
    JsonValue(int value) : type_(Type::Number), number_(value) {}
    JsonValue(std::string value) : type_(Type::String), string_(std::move(value)) {}
    JsonValue(const char* value) : type_(Type::String), string_(value) {}
    static JsonValue Array() { return JsonValue(Type::Array); }
    static JsonValue Object() { return JsonValue(Type::Object); }

    Type GetType() const { return type_; }
    bool IsNull() const { return type_ == Type::Null; }
    bool AsBool() const { return bool_; }
    double AsNumber() const { return number_; }
    const std::string& AsString() const { return string_; }

    // Arrays.
    const std::vector<JsonValue>& Items() const { return items_; }
    JsonValue& Push(JsonValue value) {
        items_.push_back(std::move(value));
        return items_.back();
    }
    // Objects: keys in the order they were set; setting a key again replaces its value.
    const std::vector<std::string>& Keys() const { return keys_; }
    JsonValue& Set(const std::string& key, JsonValue value);
    // The member's value, or nullptr when the object has no such key (or this is no object).
    const JsonValue* Find(const std::string& key) const;

    friend bool operator==(const JsonValue& a, const JsonValue& b);

private:
    explicit JsonValue(Type type) : type_(type) {}

    Type type_ = Type::Null;
    bool bool_ = false;
    double number_ = 0;
    std::string string_;
    std::vector<JsonValue> items_; // array items, or object values in the order of keys_
    std::vector<std::string> keys_;
};

} // namespace kestrava
