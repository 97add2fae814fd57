/*
 * Streams a regular file through SHA-256 in blocks of one mebibyte and returns the digest as hex
 * text. The digest functions come from libcrypto, loaded at run time, or else from Qt. A Digest
 * settles on one of the two when it is built and keeps to it, so a failure inside libcrypto ends
 * in an empty result, not in a switch to Qt.
 */
#include "platform/qt/files/FileHash.h"

#include <QCryptographicHash>

#include <openssl/evp.h>

#include <cerrno>
#include <memory>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrava {

namespace {

// The six digest functions of libcrypto, opened on first use.
struct Crypto {
    EVP_MD_CTX* (*New)() = nullptr;
    void (*Free)(EVP_MD_CTX*) = nullptr;
    const EVP_MD* (*Sha256)() = nullptr;
    int (*Init)(EVP_MD_CTX*, const EVP_MD*, ENGINE*) = nullptr;
    int (*Update)(EVP_MD_CTX*, const void*, size_t) = nullptr;
    int (*Final)(EVP_MD_CTX*, unsigned char*, unsigned int*) = nullptr;
};

template <typename F> bool Take(void* library, const char* name, F& to) {
    to = reinterpret_cast<F>(::dlsym(library, name));
    return to != nullptr;
}

const Crypto* OpenCrypto() {
    // Runs once, on the first call, even with several threads; a failed load is remembered as null
    // and not tried again. The library stays open because the pointers in `c` lead into it.
    static const Crypto* const crypto = []() -> const Crypto* {
        void* library = ::dlopen("libcrypto.so.3", RTLD_NOW | RTLD_LOCAL);
        if (!library) return nullptr;
        static Crypto c;
        if (Take(library, "EVP_MD_CTX_new", c.New) && Take(library, "EVP_MD_CTX_free", c.Free) &&
            Take(library, "EVP_sha256", c.Sha256) && Take(library, "EVP_DigestInit_ex", c.Init) &&
            Take(library, "EVP_DigestUpdate", c.Update) && Take(library, "EVP_DigestFinal_ex", c.Final))
            return &c;
        return nullptr;
    }();
    return crypto;
}

// One SHA-256 in progress, by whichever code is there.
class Digest {
public:
    // A null crypto_ selects Qt in every method below, whether Qt was asked for or libcrypto could
    // not be loaded.
    explicit Digest(DigestCode code) : crypto_(code == DigestCode::Fastest ? OpenCrypto() : nullptr) {
        if (!crypto_) return;
        context_ = crypto_->New();
        if (context_ && crypto_->Init(context_, crypto_->Sha256(), nullptr) != 1) failed_ = true;
        if (!context_) failed_ = true;
    }
    ~Digest() {
        // context_ is set only when crypto_ is, so no second check is needed.
        if (context_) crypto_->Free(context_);
    }
    Digest(const Digest&) = delete;
    Digest& operator=(const Digest&) = delete;

    bool Failed() const { return failed_; }
    void Add(const unsigned char* bytes, std::size_t n) {
        if (!crypto_) qt_.addData(QByteArrayView(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(n)));
        else if (crypto_->Update(context_, bytes, n) != 1) failed_ = true;
    }
    std::optional<std::string> Hex() {
        if (failed_) return std::nullopt;
        if (!crypto_) return qt_.result().toHex().toStdString();
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        if (crypto_->Final(context_, digest, &length) != 1) return std::nullopt;
        static const char* const Digits = "0123456789abcdef";
        std::string text;
        // Each byte gives two digits, high half first: 0xA7 gives 10 and 7, so "a7".
        for (unsigned int i = 0; i < length; ++i) {
            text += Digits[digest[i] >> 4];
            text += Digits[digest[i] & 15];
        }
        return text;
    }

private:
    const Crypto* crypto_;
    EVP_MD_CTX* context_ = nullptr;
    QCryptographicHash qt_{QCryptographicHash::Sha256};
    bool failed_ = false;
};

struct FdCloser {
    void operator()(const int* fd) const {
        ::close(*fd);
        delete fd;
    }
};

} // namespace

std::optional<std::string> Sha256OfFile(const std::string& path, const std::function<bool(double)>& progress,
                                        DigestCode code) {
    // Not blocking: opening a pipe would wait for a writer; only a regular file is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    // Owns the descriptor from here on, so each return below closes it.
    const std::unique_ptr<int, FdCloser> closer(new int(fd));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    Digest digest(code);
    if (digest.Failed()) return std::nullopt;
    std::vector<unsigned char> block(1 << 20);
    const double size = static_cast<double>(info.st_size);
    for (double done = 0;;) {
        // Also called before the read that finds the end, so an empty file reports 1.0 once and
        // false there still stops it. An interrupted read comes back here with the same share.
        if (progress && !progress(size > 0 ? done / size : 1.0)) return std::nullopt;
        const ssize_t n = ::read(fd, block.data(), block.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        done += static_cast<double>(n);
        // A failed update only sets the digest's flag; Hex() then returns nothing.
        digest.Add(block.data(), static_cast<std::size_t>(n));
    }
    return digest.Hex();
}

} // namespace kestrava
