#pragma once
#include <string>
#include <vector>

namespace kestrava {

// The user's labels on the plan, kept so that a repaint and Print Screen draw them again.
class LabelStore {
public:
    struct Label {
        float X = 0;
        float Y = 0;
        std::string Text;
    };
    static constexpr int Maximum = 99;

    // False when the store is full (the label is then not kept).
    bool Add(float x, float y, std::string text) {
        if (static_cast<int>(labels_.size()) >= Maximum) return false;
        labels_.push_back({x, y, std::move(text)});
        return true;
    }
    void Clear() { labels_.clear(); }
    int Count() const { return static_cast<int>(labels_.size()); }
    const std::vector<Label>& Labels() const { return labels_; }

private:
    std::vector<Label> labels_;
};

} // namespace kestrava
