/*
 * Keeps scratch data in a file that has no name, held only by its descriptor, so closing that
 * gives the space back. Write and Read repeat the system call until the whole buffer is moved, and
 * report failure through errno.
 */
#include "platform/qt/files/SpillFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace kestrava {

std::shared_ptr<SpillFile> SpillFile::Create(const QString& folder, QString& reason) {
    const QByteArray where = QFile::encodeName(folder);
    int fd = ::open(where.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // With the folder itself missing, a named file would fail as well.
    if (fd < 0 && errno != ENOENT && errno != ENOTDIR) {
        // A file system without nameless files: a named one, unlinked at once.
        QByteArray name = where + "/kestrava-scan-XXXXXX";
        // mkostemp fills in the X's within `name`, which unlink then needs.
        fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd >= 0) ::unlink(name.constData());
    }
    if (fd < 0) {
        reason = QStringLiteral("no temporary file can be made in %1 (%2)").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
        return nullptr;
    }
    // The constructor is private, so make_shared cannot reach it.
    return std::shared_ptr<SpillFile>(new SpillFile(fd));
}

SpillFile::~SpillFile() { ::close(fd_); }

bool SpillFile::Write(std::int64_t offset, const void* data, std::int64_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::pwrite(fd_, bytes, static_cast<size_t>(size), offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A result of 0 leaves errno unset, yet the caller is promised one.
            if (n == 0) errno = ENOSPC;
            return false;
        }
        // After 4 of 10 bytes at offset 100, the next turn writes 6 at 104.
        bytes += n;
        offset += n;
        size -= n;
    }
    return true;
}

bool SpillFile::Read(std::int64_t offset, void* data, std::int64_t size) const {
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::pread(fd_, bytes, static_cast<size_t>(size), offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO; // the file ends early
            return false;
        }
        bytes += n;
        offset += n;
        size -= n;
    }
    return true;
}

std::int64_t SpillFile::FreeBytes(const QString& folder) {
    struct statvfs fs;
    if (::statvfs(QFile::encodeName(folder).constData(), &fs) != 0) return -1;
    // Widened before multiplying: 1000 blocks of 4096 give 4096000 bytes.
    return std::int64_t(fs.f_bavail) * std::int64_t(fs.f_frsize);
}

} // namespace kestrava
