#include "platform/qt/files/FileHash.h"
#include "platform/qt/files/QtJobFiles.h"

#include "platform/TempDir.h"
#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace kestrava::testing {
namespace {

namespace fs = std::filesystem;

// A job document whose text is about `bytes` long.
JsonValue JobOf(std::size_t bytes) {
    JsonValue job = JsonValue::Object();
    job.Set("Format", JsonValue("kestrava-job"));
    job.Set("Notes", JsonValue(std::string(bytes, 'x')));
    return job;
}

std::vector<std::string> FolderNames(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(JobFiles, ASaveThatFailsPartWayLeavesTheOldJobAndSaysWhy) {
    TempDir dir;
    QtJobFiles files;
    const std::string path = dir.File("site.kestrava");
    files.Write(path, JobOf(100));
    const std::string old = ReadFile(path);
    ASSERT_FALSE(old.empty());
    {
        FileSizeLimit limit(64 * 1024);
        try {
            files.Write(path, JobOf(1024 * 1024));
            ADD_FAILURE() << "a save past the disk's room succeeded";
        } catch (const JobFileError& e) {
            EXPECT_NE(std::string(e.what()).find("File too large"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{"site.kestrava"}); // no temporary file left
}

// A number that is not finite would be written as null, and the job could not be opened again.
TEST(JobFiles, AJobWithANumberThatIsNotFiniteIsNotWritten) {
    TempDir dir;
    QtJobFiles files;
    const std::string path = dir.File("site.kestrava");
    files.Write(path, JobOf(10));
    const std::string old = ReadFile(path);
    for (double bad : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        JsonValue job = JobOf(10);
        JsonValue tablet = JsonValue::Object();
        tablet.Set("resolution", bad);
        job.Set("tablet", tablet);
        EXPECT_THROW(files.Write(path, job), JobFileError);
        EXPECT_EQ(ReadFile(path), old);
    }
}

TEST(JobFiles, ASaveRemovesTheTemporaryFilesOfSavesCutShort) {
    TempDir dir;
    QtJobFiles files;
    // A save killed part-way by a process that is long gone (no process has so high a number).
    WriteFile(dir.File(".site.kestrava.tmp999999999-0"), "{ half a job");
    files.Write(dir.File("site.kestrava"), JobOf(10));
    EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{"site.kestrava"});
}

TEST(JobFiles, ASaveThroughALinkToSomethingButAFileIsRefusedAndLeavesIt) {
    TempDir dir;
    QtJobFiles files;
    const std::string pipe = dir.File("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    fs::create_symlink(pipe, dir.File("site.kestrava"));
    EXPECT_THROW(files.Write(dir.File("site.kestrava"), JobOf(10)), JobFileError);
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_TRUE(fs::is_symlink(dir.File("site.kestrava")));
}

// A device or a pipe is never read as a job, nor hashed as its drawing: /dev/zero never ends and a pipe
// without a writer would hold the program before its window shows.
TEST(JobFiles, OnlyRegularFilesAreReadOrHashed) {
    TempDir dir;
    QtJobFiles files;
    const std::string pipe = dir.File("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& path : {std::string("/dev/zero"), pipe}) {
        try {
            files.Read(path);
            ADD_FAILURE() << path << " was read as a job";
        } catch (const JobFileError& e) {
            EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos) << e.what();
        }
        EXPECT_FALSE(files.Sha256(path).has_value()) << path;
    }
}

// Parsing takes some 25 times a file's size: a 250 MB file once took 5.9 GB before it was refused.
TEST(JobFiles, AFileFarTooLargeForAJobIsRefusedBeforeItIsRead) {
    TempDir dir;
    QtJobFiles files;
    const std::string path = dir.File("big.kestrava");
    WriteFile(path, "[");
    fs::resize_file(path, 250LL * 1024 * 1024); // sparse: no disk is used
    try {
        files.Read(path);
        ADD_FAILURE() << "a file larger than any job was read";
    } catch (const JobFileError& e) {
        EXPECT_NE(std::string(e.what()).find("too large"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace kestrava::testing
