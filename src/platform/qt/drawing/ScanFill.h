#pragma once
#include <atomic>
#include <cstddef>
#include <memory>

namespace kestrava {

// How far a scan's levels are read while it is already shown: the rows of each level held in memory
// that are there so far (written by the reading thread, read by those that render), and whether the
// reading is over, after which every level is whole, the spilled ones too.
class ScanFill {
public:
    explicit ScanFill(std::size_t levels) : rows_(std::make_unique<std::atomic<int>[]>(levels)), count_(levels) {}

    // Rows 0 to Rows(k) - 1 of level k are there for good.
    int Rows(std::size_t k) const { return k < count_ ? rows_[k].load(std::memory_order_acquire) : 0; }
    void SetRows(std::size_t k, int rows) { rows_[k].store(rows, std::memory_order_release); }
    bool Done() const { return done_.load(std::memory_order_acquire); }
    void Finish() { done_.store(true, std::memory_order_release); }

private:
    std::unique_ptr<std::atomic<int>[]> rows_;
    std::size_t count_;
    std::atomic<bool> done_{false};
};

} // namespace kestrava
