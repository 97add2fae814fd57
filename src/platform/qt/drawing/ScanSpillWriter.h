#pragma once
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kestrava {

class SpillFile;

// Writes the blocks of a scan's spilled levels on a thread of its own, so that the file takes them
// while the next rows decode. At most a few blocks wait at once: the decoder waits for room rather
// than holding more of the scan in memory.
class ScanSpillWriter {
public:
    static constexpr std::size_t MostWaiting = 2;

    explicit ScanSpillWriter(std::shared_ptr<SpillFile> spill);
    ~ScanSpillWriter();
    ScanSpillWriter(const ScanSpillWriter&) = delete;
    ScanSpillWriter& operator=(const ScanSpillWriter&) = delete;

    // `bytes` to be written at `offset`, taken over; `bytes` comes back empty with its room kept, for
    // the next block. False once a write has failed.
    bool Write(std::int64_t offset, std::vector<std::uint8_t>& bytes);
    // Waits for every block given; false when any failed, with what the system said.
    bool Finish(QString& error);

private:
    struct Block {
        std::int64_t Offset;
        std::vector<std::uint8_t> Bytes;
    };
    void Work();

    std::shared_ptr<SpillFile> spill_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Block> waiting_;
    std::vector<std::vector<std::uint8_t>> spare_; // written blocks' room, to be given back
    bool writing_ = false;
    bool stop_ = false;
    int failed_ = 0; // errno of the first failed write
    std::thread worker_;
};

} // namespace kestrava
