/*
 * Passes blocks of bytes from the calling thread to one worker through a short queue, and passes
 * the emptied buffers back for reuse. Write queues a block, Work writes it with the mutex
 * released, and Finish waits until the queue is empty and no block is being written. One condition
 * variable serves both directions, hence notify_all. The destructor drops blocks still waiting, so
 * Finish has to come first when they matter.
 */
#include "platform/qt/drawing/ScanSpillWriter.h"

#include "platform/qt/files/SpillFile.h"

#include <cerrno>
#include <cstring>

namespace kestrava {

ScanSpillWriter::ScanSpillWriter(std::shared_ptr<SpillFile> spill)
    : spill_(std::move(spill)), worker_([this] { Work(); }) {}

ScanSpillWriter::~ScanSpillWriter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        waiting_.clear();
    }
    changed_.notify_all();
    worker_.join();
}

bool ScanSpillWriter::Write(std::int64_t offset, std::vector<std::uint8_t>& bytes) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return waiting_.size() < MostWaiting || failed_ != 0; });
    if (failed_ != 0) return false;
    std::vector<std::uint8_t> room;
    if (!spare_.empty()) {
        room = std::move(spare_.back());
        spare_.pop_back();
    }
    room.clear();
    // Reserved before the move below, while `bytes` still has its capacity to read.
    room.reserve(bytes.capacity());
    waiting_.push_back({offset, std::move(bytes)});
    bytes = std::move(room);
    lock.unlock();
    changed_.notify_all();
    return true;
}

bool ScanSpillWriter::Finish(QString& error) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return (waiting_.empty() && !writing_) || failed_ != 0; });
    if (failed_ == 0) return true;
    error = QString::fromLocal8Bit(std::strerror(failed_));
    return false;
}

void ScanSpillWriter::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stop_ || !waiting_.empty(); });
        if (stop_) return;
        Block block = std::move(waiting_.front());
        waiting_.pop_front();
        // Set before the unlock: otherwise Finish could find the queue empty while the block just
        // taken is still being written.
        writing_ = true;
        lock.unlock();
        const bool written = spill_->Write(block.Offset, block.Bytes.data(), std::int64_t(block.Bytes.size()));
        // A failed_ of 0 means no failure, so an errno of 0 becomes EIO.
        const int error = written ? 0 : (errno != 0 ? errno : EIO);
        lock.lock();
        writing_ = false;
        if (!written && failed_ == 0) failed_ = error;
        if (spare_.size() < MostWaiting) spare_.push_back(std::move(block.Bytes));
        changed_.notify_all();
    }
}

} // namespace kestrava
