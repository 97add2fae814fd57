#include "platform/AtomicFile.h"

#include "platform/ErrorText.h"
#include "platform/Profile.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrava::atomic_file {
namespace {

namespace fs = std::filesystem;

// The fuzz build saves thousands of times a second into a scratch folder; a sync per save would cap it
// at a few hundred. The program and its tests always sync.
#ifdef KESTRAVA_NO_SYNC
constexpr bool SyncToDisk = false;
#else
constexpr bool SyncToDisk = true;
#endif

std::string SystemReason(const std::string& what, int error = errno) { return what + ": " + ErrorText(error); }

// What the last part of `path` finally names once its symbolic links are followed (a link's folders
// may be links too; rename goes through those).
fs::path Target(const std::string& path) {
    fs::path at = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
        std::error_code ec;
        fs::path to = fs::read_symlink(at, ec);
        if (ec) throw ProfileError(path, "cannot follow the link " + at.string() + ": " + ec.message());
        at = to.is_absolute() ? to : at.parent_path() / to;
    }
    throw ProfileError(path, SystemReason("cannot follow the link " + path, ELOOP));
}

// Refuses to put a regular file in the place of a device, a folder or a pipe.
std::optional<std::string> NotARegularFile(const std::string& path, const fs::path& target) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return std::nullopt;
    if (target == fs::path(path)) return path + " is not a regular file";
    return path + " points to " + target.string() + ", which is not a regular file";
}

fs::path FolderOf(const fs::path& target) {
    fs::path dir = target.parent_path();
    return dir.empty() ? fs::path(".") : dir;
}

// ".Kestrava.Ini.tmp" for Kestrava.Ini: the start of our temporary files' names.
std::string TemporaryPrefix(const fs::path& target) {
    std::string prefix = target.filename().string();
    prefix.insert(prefix.begin(), '.');
    return prefix + ".tmp";
}

// The process number in a temporary file name made by Replace ("<prefix><pid>-<n>"), or 0.
pid_t TemporaryOwner(std::string_view name, std::string_view prefix) {
    if (name.substr(0, prefix.size()) != prefix) return 0;
    name.remove_prefix(prefix.size());
    const std::size_t dash = name.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == name.size()) return 0;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (i != dash && (name[i] < '0' || name[i] > '9')) return 0;
    long long pid = 0;
    for (std::size_t i = 0; i < dash && pid <= 1 << 30; ++i) pid = pid * 10 + (name[i] - '0');
    return pid > 0 && pid <= 1 << 30 ? static_cast<pid_t>(pid) : 0;
}

// A save that was cut short (a crash, a kill, a power loss) leaves its temporary file behind. One of a
// process that is gone, or of this one (its number was reused), is stale; a running one's is its own.
void RemoveStaleTemporaries(const fs::path& dir, const fs::path& target) {
    const std::string prefix = TemporaryPrefix(target);
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const pid_t owner = TemporaryOwner(name, prefix);
        if (owner == 0) continue;
        const bool gone = ::kill(owner, 0) != 0 && errno == ESRCH;
        if (!gone && owner != ::getpid()) continue;
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            ::unlink(it->path().c_str());
    }
}

// False with errno set when a write fails.
bool WriteAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// Everything `fd` holds, up to `maxBytes`; nothing with errno set when a read fails, or with errno
// EFBIG when there is more than `maxBytes`.
std::optional<std::string> ReadUpTo(int fd, std::size_t maxBytes) {
    std::string content;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) return content;
        if (static_cast<std::size_t>(n) > maxBytes - content.size()) {
            errno = EFBIG;
            return std::nullopt;
        }
        content.append(chunk, static_cast<std::size_t>(n));
    }
}

} // namespace

std::optional<std::string> Read(const std::string& path) {
    // Not blocking: opening a pipe would wait for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        throw ProfileError(path, SystemReason("cannot open " + path));
    }
    // A device or a pipe holds no settings (and may never end); a folder fails to read below.
    struct stat st {};
    if (::fstat(fd, &st) != 0) st.st_mode = S_IFREG;
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        ::close(fd);
        return std::string();
    }
    std::optional<std::string> content = ReadUpTo(fd, std::string::npos);
    const int error = errno;
    ::close(fd);
    if (!content) throw ProfileError(path, SystemReason("cannot read " + path, error));
    return content;
}

RegularFile ReadRegular(const std::string& path, std::size_t maxBytes) {
    RegularFile file;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw ProfileError(path, ErrorText(errno));
    struct stat st {};
    const bool known = ::fstat(fd, &st) == 0;
    const int error = errno;
    if (!known || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw ProfileError(path, known ? "it is not a regular file" : ErrorText(error));
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        file.TooLarge = true;
        return file;
    }
    // The file may grow while it is read: never more than the bound.
    std::optional<std::string> content = ReadUpTo(fd, maxBytes);
    const int readError = errno;
    ::close(fd);
    if (!content && readError != EFBIG) throw ProfileError(path, ErrorText(readError));
    if (content) file.Text = std::move(*content);
    file.TooLarge = !content;
    return file;
}

void Replace(const std::string& path, const std::string& text) {
    const fs::path target = Target(path);
    if (auto refused = NotARegularFile(path, target)) throw ProfileError(path, *refused + "; nothing was written");
    const fs::path dir = FolderOf(target);
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) throw ProfileError(path, "cannot create the folder " + dir.string() + ": " + ec.message());
    RemoveStaleTemporaries(dir, target);

    std::string tmp;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        tmp = (dir / (TemporaryPrefix(target) + std::to_string(::getpid()) + "-" + std::to_string(attempt))).string();
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt >= 100))
            throw ProfileError(path, SystemReason("cannot create a temporary file in " + dir.string()));
    }
    auto fail = [&](const std::string& reason) {
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        throw ProfileError(path, reason);
    };

    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);
    if (!WriteAll(fd, text)) fail(SystemReason("cannot write " + tmp));
    if (SyncToDisk && ::fsync(fd) != 0) fail(SystemReason("cannot flush " + tmp));
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) fail(SystemReason("cannot close " + tmp));
    if (::rename(tmp.c_str(), target.c_str()) != 0) fail(SystemReason("cannot replace " + target.string()));

    // Make the rename itself durable; the file is already complete either way.
    int dirFd = SyncToDisk ? ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

std::optional<std::string> ReplaceProblem(const std::string& path) {
    fs::path target;
    try {
        target = Target(path);
    } catch (const ProfileError& e) {
        return e.what();
    }
    if (auto refused = NotARegularFile(path, target)) return refused;
    // The nearest folder that is there: Replace makes the missing ones below it.
    const fs::path folder = FolderOf(target);
    fs::path dir = folder;
    struct stat st {};
    while (::stat(dir.c_str(), &st) != 0) {
        const int error = errno;
        const fs::path up = FolderOf(dir);
        if (error != ENOENT || up == dir) return SystemReason("cannot reach the folder " + dir.string(), error);
        dir = up;
    }
    if (!S_ISDIR(st.st_mode)) return "cannot make the folder " + folder.string() + ": " + dir.string() + " is a file";
    if (::faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return SystemReason("cannot write in the folder " + dir.string());
    return std::nullopt;
}

} // namespace kestrava::atomic_file
