#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace kestrava {

// Those told of a change (windows that follow a list): each listens until it hands back its number.
class Listeners {
  public:
    int Add(std::function<void()> listener) {
        listeners_.emplace_back(next_, std::move(listener));
        return next_++;
    }
    void Remove(int id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }
    void Tell() const {
        // A copy: one told may stop listening meanwhile.
        const auto listeners = listeners_;
        for (const auto& l : listeners) l.second();
    }

  private:
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int next_ = 1;
};

} // namespace kestrava
