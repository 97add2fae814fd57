/*
 * Hashes a regular file in blocks of one mebibyte and writes the digest as hex text. The
 * descriptor and the digest context have owners that release them on every return, so each failure
 * can simply return nothing.
 */
#include "platform/FileHash.h"

#include <openssl/evp.h>

#include <cerrno>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrava {

namespace {

struct FdCloser {
    // unique_ptr holds a pointer, so the descriptor lives in a heap int; both the descriptor and
    // that int are released here.
    void operator()(const int* fd) const {
        ::close(*fd);
        delete fd;
    }
};
struct DigestFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

} // namespace

std::optional<std::string> Sha256OfFile(const std::string& path, const std::function<bool(double)>& progress) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    const std::unique_ptr<int, FdCloser> closer(new int(fd));
    struct stat info {};
    // Asked of the open descriptor, not the path, so the check concerns the very file that is
    // read. Folders and devices are refused.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    // The library's own digest uses the processor's SHA instructions where there are any: a scan of
    // half a gigabyte is hashed in well under a second.
    const std::unique_ptr<EVP_MD_CTX, DigestFree> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) return std::nullopt;
    std::vector<unsigned char> block(1 << 20);
    const double size = static_cast<double>(info.st_size);
    for (double done = 0;;) {
        // An empty file has no share to divide, so it reports 1.0 at once.
        if (progress && !progress(size > 0 ? done / size : 1.0)) return std::nullopt;
        const ssize_t n = ::read(fd, block.data(), block.size());
        // A read interrupted by a signal is tried again; progress then hears the same share twice.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        done += static_cast<double>(n);
        if (EVP_DigestUpdate(context.get(), block.data(), static_cast<std::size_t>(n)) != 1) return std::nullopt;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1) return std::nullopt;
    static const char* const Hex = "0123456789abcdef";
    std::string text;
    text.reserve(2 * length);
    // Each byte gives two digits, high half first: 0xA7 becomes "a7".
    for (unsigned int i = 0; i < length; ++i) {
        text += Hex[digest[i] >> 4];
        text += Hex[digest[i] & 15];
    }
    return text;
}

} // namespace kestrava
