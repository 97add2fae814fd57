#include "platform/qt/files/FileHash.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <string>
#include <vector>

namespace kestrava::testing {
namespace {

// A fresh folder, removed at the end.
struct TempDir {
    QTemporaryDir Dir;
    std::string File(const char* name) const { return Dir.filePath(QString::fromLatin1(name)).toStdString(); }
    std::string Path() const { return Dir.path().toStdString(); }
};

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Digests worked out by another implementation, for files shorter than, equal to and longer than the
// block the file is read in (two blocks and a few bytes), by libcrypto and by Qt's own code, which
// stands in where libcrypto cannot be opened.
TEST(FileHash, KnownDigests) {
    std::string long_;
    for (int i = 0; i < (1 << 20) * 2 + 17; ++i) long_ += static_cast<char>((i * 7 + 3) % 251);
    const struct {
        const char* Name;
        std::string Bytes;
        const char* Digest;
    } cases[] = {
        {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"two blocks and more", long_, "3281010ab9b2f95760b58aa92ba412ae06ca06e52a76e7a0500cde55890502e5"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Write(dir.File("f"), c.Bytes);
        EXPECT_EQ(Sha256OfFile(dir.File("f")).value_or("none"), c.Digest);
        EXPECT_EQ(Sha256OfFile(dir.File("f"), {}, DigestCode::Qt).value_or("none"), c.Digest);
    }
}

TEST(FileHash, ProgressIsToldAndCanStop) {
    TempDir dir;
    Write(dir.File("f"), std::string((1 << 20) * 3, 'x'));
    std::vector<double> told;
    EXPECT_TRUE(Sha256OfFile(dir.File("f"), [&](double share) {
                    told.push_back(share);
                    return true;
                }).has_value());
    ASSERT_GE(told.size(), 3u);
    EXPECT_EQ(told.front(), 0.0);
    EXPECT_EQ(told.back(), 1.0);
    int calls = 0;
    EXPECT_FALSE(Sha256OfFile(dir.File("f"), [&](double) { return ++calls < 2; }).has_value());
    EXPECT_EQ(calls, 2);
}

TEST(FileHash, NothingForWhatCannotBeRead) {
    TempDir dir;
    EXPECT_FALSE(Sha256OfFile(dir.File("missing")).has_value());
    EXPECT_FALSE(Sha256OfFile(dir.Path()).has_value()); // a folder
}

} // namespace
} // namespace kestrava::testing
