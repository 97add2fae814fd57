#pragma once
#include <QString>

#include <cstdint>
#include <memory>

namespace kestrava {

// A temporary file without a name (unlinked from the moment it exists), so that nothing is left
// behind however the program ends. Reading and writing take their own offsets, so that two threads
// may read at once.
class SpillFile {
public:
    // A new file in `folder`; null with `reason` set when it cannot be made.
    static std::shared_ptr<SpillFile> Create(const QString& folder, QString& reason);
    ~SpillFile();
    SpillFile(const SpillFile&) = delete;
    SpillFile& operator=(const SpillFile&) = delete;

    // All `size` bytes at `offset`; false (errno set) when not all could be written or read.
    bool Write(std::int64_t offset, const void* data, std::int64_t size);
    bool Read(std::int64_t offset, void* data, std::int64_t size) const;
    int Descriptor() const { return fd_; }

    // Bytes free for a file in `folder`; -1 when that cannot be told.
    static std::int64_t FreeBytes(const QString& folder);

private:
    explicit SpillFile(int fd) : fd_(fd) {}
    int fd_;
};

} // namespace kestrava
