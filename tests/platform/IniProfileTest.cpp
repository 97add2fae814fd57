/*
 * Exercises IniProfile on real files in a temporary folder: the constructor reads the file, Write
 * changes the text in memory, and Commit puts the result on disk, where the tests compare it byte
 * for byte. Commit does not simply store the text it holds: it applies the remembered writes to
 * the file as it stands at that moment. Saving goes through a temporary file beside the target, so
 * several tests also compare the folder's listing. A failed read or save throws ProfileError with
 * the caller's path, and a failed save must leave the old file as it was.
 */
#include "platform/IniProfile.h"

#include "TempDir.h"
#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrava {
namespace {

using testing::FileSizeLimit;
using testing::ReadFile;
using testing::WriteFile;
namespace fs = std::filesystem;

class IniProfileTest : public ::testing::Test {
protected:
    // Returns the path so that the call can stand inside the constructor of a profile. A second
    // call in the same test plays the part of somebody else editing the file.
    std::string WithFile(const std::string& content) {
        WriteFile(path, content);
        return path;
    }
    // Everything in the folder; a failed commit must leave no temporary file behind.
    std::vector<std::string> Entries() const {
        // The directory iterator gives names in no fixed order, so a list of several names written
        // by hand has to be sorted along with this one. Names with a leading dot are included, as
        // the temporary files have one.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.Path())) names.push_back(entry.path().filename().string());
        return names;
    }
    // Must stay above path, whose initialiser calls dir.File: members are initialised in the order
    // of their declaration. Googletest builds a new fixture for each test, so no test sees
    // another's folder.
    testing::TempDir dir;
    std::string path = dir.File("Kestrava.Ini");
};

const std::string OldFile = "[MAIN]\r\nBeeps=ON\r\n";

TEST_F(IniProfileTest, MissingFileIsEmptyAndCommitCreatesItWithTheSectionAsSpelled) {
    IniProfile profile(path);
    EXPECT_EQ(profile.Read("Main", "Com Port"), std::nullopt);
    profile.Write("MAIN", "Com Port", "2");
    profile.Write("MAIN", "Baud Rate", "9600");
    profile.Commit();
    // The header takes its spelling from the Write that made the section. The second Write finds
    // that section and adds its key below instead of making another one.
    EXPECT_EQ(ReadFile(path), "[MAIN]\r\nCom Port=2\r\nBaud Rate=9600\r\n");

    IniProfile again(path);
    EXPECT_EQ(again.Read("Main", "com port"), "2");
    EXPECT_EQ(again.Read("main", "BAUD RATE"), "9600");
}

TEST_F(IniProfileTest, NamesCompareWithoutCaseAndBlanksAroundThem) {
    IniProfile profile(WithFile("[ Main ]\ncom PORT = 2\n"));
    EXPECT_EQ(profile.Read("MAIN", "Com Port"), "2");
    // "Mai" and "Com" are the beginnings of names in the file; a name has to match as a whole.
    EXPECT_EQ(profile.Read("Mai", "Com Port"), std::nullopt);
    EXPECT_EQ(profile.Read("Main", "Com"), std::nullopt);

    // Replaced in its own line: the file's spelling and spacing stay.
    profile.Write("MAIN", "COM PORT", "1");
    // Text() already shows CR LF line ends although the file on disk has bare LF. Only the value
    // is exchanged, the blanks around the equals sign stay.
    EXPECT_EQ(profile.Text(), "[ Main ]\r\ncom PORT = 1\r\n");
}

TEST_F(IniProfileTest, KeepsEveryLineItDoesNotChange) {
    IniProfile profile(WithFile("; written by hand\n"
                                "[Other]\n"
                                "Colour=Blue\n"
                                "\n"
                                "[Main]\n"
                                "Extra=keep me\n"
                                "Com Port=1\n"
                                "a line without an equals sign\n"
                                "[Last]\n"
                                "Com Port=9"));
    profile.Write("MAIN", "Com Port", "2");
    // A new key goes right after the last key line of its section, here "Com Port", and so comes
    // before the line without an equals sign.
    profile.Write("MAIN", "Beeps", "OFF");
    // A section not found is added at the end behind a blank line. The file's last line has no
    // line break, so it must get one first, or the new text would run into "Com Port=9".
    profile.Write("New", "Key", "v");
    profile.Commit();
    EXPECT_EQ(ReadFile(path), "; written by hand\r\n"
                              "[Other]\r\n"
                              "Colour=Blue\r\n"
                              "\r\n"
                              "[Main]\r\n"
                              "Extra=keep me\r\n"
                              "Com Port=2\r\n"
                              "Beeps=OFF\r\n"
                              "a line without an equals sign\r\n"
                              "[Last]\r\n"
                              "Com Port=9\r\n"
                              "\r\n"
                              "[New]\r\n"
                              "Key=v\r\n");
}

TEST_F(IniProfileTest, ReadsLfCrLfAndCrLinesAndAByteOrderMark) {
    // The three bytes of the mark stand before the first bracket; if they counted as text, the
    // line would not be a header and no key would be found in Main. The CR alone after D=4 must
    // end the line too, or D would read as "4", a CR and "C=3".
    IniProfile profile(WithFile("\xEF\xBB\xBF[Main]\r\nA=1\r\nB=2\nD=4\rC=3"));
    EXPECT_EQ(profile.Read("Main", "D"), "4");
    EXPECT_EQ(profile.Read("Main", "A"), "1");
    EXPECT_EQ(profile.Read("Main", "B"), "2");
    EXPECT_EQ(profile.Read("Main", "C"), "3");
}

TEST_F(IniProfileTest, OnlyKeysOfTheNamedSectionCountAndTheFirstOneWins) {
    // Scale stands in the file six times: before any section, in another section, commented out,
    // twice in the first Main block and once in the second. Only the 4 may be found. Depth is
    // missing from the first block, so the search has to go on into the second.
    IniProfile profile(WithFile("Scale=1\n"
                                "[Other]\nScale=2\n"
                                "[Main]\n;Scale=3\nScale=4\nScale=5\n"
                                "[MAIN]\nScale=6\nDepth=7\n"));
    EXPECT_EQ(profile.Read("Main", "Scale"), "4");
    EXPECT_EQ(profile.Read("Main", "Depth"), "7");
    EXPECT_EQ(profile.Read("Main", ";Scale"), std::nullopt);

    // Write changes the very line that Read finds: Scale=4 becomes 8 while the 5 and the 6 stay,
    // and Depth is replaced in the second block, not added to the first.
    profile.Write("MAIN", "Scale", "8");
    profile.Write("MAIN", "Depth", "9");
    EXPECT_EQ(profile.Read("Main", "Scale"), "8");
    EXPECT_EQ(profile.Read("Main", "Depth"), "9");
    EXPECT_EQ(profile.Text(), "Scale=1\r\n[Other]\r\nScale=2\r\n[Main]\r\n;Scale=3\r\nScale=8\r\nScale=5\r\n"
                              "[MAIN]\r\nScale=6\r\nDepth=9\r\n");

    // A new key goes into the first block; the lines after it move down and are still found.
    profile.Write("Main", "Rate", "1");
    profile.Write("Main", "Depth", "10");
    profile.Write("New", "A", "2");
    // The section made by the Write before is found again, so B joins A under the same header.
    profile.Write("New", "B", "3");
    EXPECT_EQ(profile.Read("Main", "Rate"), "1");
    EXPECT_EQ(profile.Read("Other", "Scale"), "2");
    EXPECT_EQ(profile.Read("New", "A"), "2");
    EXPECT_EQ(profile.Text(), "Scale=1\r\n[Other]\r\nScale=2\r\n[Main]\r\n;Scale=3\r\nScale=8\r\nScale=5\r\nRate=1\r\n"
                              "[MAIN]\r\nScale=6\r\nDepth=10\r\n\r\n[New]\r\nA=2\r\nB=3\r\n");
}

TEST_F(IniProfileTest, StoredValuesLoseSurroundingBlanksAndOnePairOfQuotes) {
    // Blanks are trimmed first, then one matching pair of quotes comes off, so the blanks inside
    // the quotes of Double survive. Twice loses only its outer pair, Unpaired keeps both marks
    // because they differ, and Equals is split at its first equals sign.
    IniProfile profile(WithFile("[Main]\n"
                                "Plain=   a b   \t\n"
                                "Double = \"  padded  \"\n"
                                "Single='x'\n"
                                "Twice=\"\"x\"\"\n"
                                "Unpaired=\"x'\n"
                                "Empty=\n"
                                "Equals=a=b\n"));
    EXPECT_EQ(profile.Read("Main", "Plain"), "a b");
    EXPECT_EQ(profile.Read("Main", "Double"), "  padded  ");
    EXPECT_EQ(profile.Read("Main", "Single"), "x");
    EXPECT_EQ(profile.Read("Main", "Twice"), "\"x\"");
    EXPECT_EQ(profile.Read("Main", "Unpaired"), "\"x'");
    EXPECT_EQ(profile.Read("Main", "Empty"), "");
    EXPECT_EQ(profile.Read("Main", "Equals"), "a=b");
}

TEST_F(IniProfileTest, EveryWrittenValueReadsBackUnchanged) {
    // Reading trims blanks and removes a pair of quotes, so a value such as "  lead" or one
    // already in quotes comes back whole only if writing puts another pair around it. The values
    // that look like a header, a comment or an assignment must stay plain values.
    const std::vector<std::string> values{"",    "plain", "  lead", "trail  ", "\tboth ", "\"q\"",  "'s'",
                                          "a\"", "\"",    "mid  blank", "=x=", "[x]",    ";c",     " \" "};
    {
        IniProfile profile(path);
        for (std::size_t i = 0; i < values.size(); ++i) profile.Write("MAIN", "K" + std::to_string(i), values[i]);
        profile.Commit();
    }
    // A second profile reads the file from disk, so the values pass through the stored form and
    // not just through memory.
    IniProfile reread(path);
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(reread.Read("Main", "K" + std::to_string(i)), values[i]) << "value [" << values[i] << "]";
}

TEST_F(IniProfileTest, AValueIsCutAtItsFirstLineBreak) {
    IniProfile profile(path);
    // Written out whole, this value would bring its own section and key into the file. The cut is
    // made by Write, so Read and Text agree before any commit.
    profile.Write("MAIN", "A", "one\r\n[Evil]\nB=two");
    EXPECT_EQ(profile.Read("MAIN", "A"), "one");
    EXPECT_EQ(profile.Text(), "[MAIN]\r\nA=one\r\n");
}

TEST_F(IniProfileTest, NamesTheFormatCannotHoldAreRefused) {
    IniProfile profile(path);
    // A bracket inside would end the header early, a line break would split it, and blanks at the
    // ends are dropped on reading, so " Main" could not be told from "Main".
    for (const char* section : {"", "a]b", " Main", "Main ", "a\nb"})
        EXPECT_THROW(profile.Write(section, "Key", "v"), std::invalid_argument) << '[' << section << ']';
    // An equals sign would move the split between key and value; a leading bracket or semicolon
    // would turn the line into a header or a comment.
    for (const char* key : {"", "a=b", " Key", "Key ", "[Key", ";Key", "a\rb"})
        EXPECT_THROW(profile.Write("MAIN", key, "v"), std::invalid_argument) << '[' << key << ']';
    // The names are checked before the text is touched: even a good section with a bad key leaves
    // no header behind.
    EXPECT_EQ(profile.Text(), "");
}

TEST_F(IniProfileTest, CommitCreatesMissingFolders) {
    // Neither "a" nor "a/b" exists. Opening the profile does not mind, and Commit makes both
    // levels.
    std::string nested = dir.File("a/b/Kestrava.Ini");
    IniProfile profile(nested);
    profile.Write("MAIN", "Beeps", "ON");
    profile.Commit();
    EXPECT_EQ(ReadFile(nested), "[MAIN]\r\nBeeps=ON\r\n");
}

TEST_F(IniProfileTest, CommitKeepsPermissionsAndWritesThroughALink) {
    WithFile("[MAIN]\nBeeps=ON\n");
    ::chmod(path.c_str(), 0640);
    std::string link = dir.File("link.ini");
    fs::create_symlink(path, link);

    // The profile is opened by the link's name. A rename onto that name would replace the link by
    // a regular file, so the save has to go to the file behind it.
    IniProfile profile(link);
    profile.Write("MAIN", "Beeps", "OFF");
    profile.Commit();

    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFile(path), "[MAIN]\r\nBeeps=OFF\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask keeps the permission bits and drops the file type that st_mode also carries. A
    // newly made file would not have 0640 by itself, so the old mode has to be carried over.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(IniProfileTest, CommitThroughADanglingLinkMakesTheFileItNamesAndKeepsTheLink) {
    const std::string link = dir.File("link.ini");
    // The target is relative, so it counts from the folder of the link and not from the working
    // directory of the test.
    fs::create_symlink("made.ini", link);
    IniProfile profile(link);
    profile.Write("MAIN", "Beeps", "OFF");
    profile.Commit();
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFile(dir.File("made.ini")), "[MAIN]\r\nBeeps=OFF\r\n");
}

// A pipe stands for every file that is not a regular one (a device such as /dev/null is the same
// case, but a test must not risk the machine's own).
TEST_F(IniProfileTest, WhatIsNotARegularFileIsNeitherReadNorReplaced) {
    const std::string pipe = dir.File("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    fs::create_symlink("pipe", dir.File("to-pipe"));
    // A link to a link: the check must follow the whole chain to the pipe, not just the first
    // step.
    fs::create_symlink("to-pipe", dir.File("to-link"));
    const auto before = Entries();
    for (const char* name : {"pipe", "to-pipe", "to-link"}) {
        SCOPED_TRACE(name);
        IniProfile profile(dir.File(name)); // must not wait for a writer
        EXPECT_EQ(profile.Read("Main", "Beeps"), std::nullopt);
        profile.Write("MAIN", "Beeps", "OFF");
        // SaveProblem tells beforehand, without throwing, what the Commit below then refuses with
        // an exception.
        const auto problem = profile.SaveProblem();
        ASSERT_TRUE(problem.has_value());
        EXPECT_NE(problem->find("not a regular file"), std::string::npos) << *problem;
        try {
            profile.Commit();
            ADD_FAILURE() << "a pipe was replaced";
        } catch (const ProfileError& e) {
            // The path in the error is the one the caller gave, not the pipe at the end of the
            // links.
            EXPECT_EQ(e.Path, dir.File(name));
            EXPECT_NE(std::string(e.what()).find("not a regular file; nothing was written"), std::string::npos)
                << e.what();
        }
        EXPECT_TRUE(fs::is_fifo(pipe));
        EXPECT_EQ(Entries(), before);
    }
    EXPECT_TRUE(fs::is_symlink(dir.File("to-pipe")));
    EXPECT_TRUE(fs::is_symlink(dir.File("to-link")));
}

TEST_F(IniProfileTest, CommitPutsTheWritesIntoTheFileAsItIsOnDiskThen) {
    WithFile("[Main]\nCom1 Device=/dev/ttyS0\nBeeps=ON\nScale=200\n");
    IniProfile profile(path);
    profile.Write("MAIN", "Beeps", "OFF");
    profile.Write("MAIN", "Scale", "500");
    // Edited by hand meanwhile: a device changed, a comment, a key and a section added, one of the
    // program's own keys taken out.
    WithFile("; my tablet\n[Main]\nCom1 Device=/dev/ttyUSB0\nMine=1\nBeeps=ON\n[Other]\nX=2\n");
    profile.Commit();
    // Beeps is changed in its own line. Scale=200 is gone from the file, so Scale=500 is added as
    // a new key after the last one in Main. The lines edited by hand stay, as the program wrote
    // none of them.
    EXPECT_EQ(ReadFile(path), "; my tablet\r\n[Main]\r\nCom1 Device=/dev/ttyUSB0\r\nMine=1\r\nBeeps=OFF\r\n"
                              "Scale=500\r\n[Other]\r\nX=2\r\n");
    // After the commit the profile holds the merged text, so it also knows the device it had not
    // read before.
    EXPECT_EQ(profile.Read("Main", "Com1 Device"), "/dev/ttyUSB0");
    EXPECT_EQ(profile.Read("Main", "Scale"), "500");

    // Removed meanwhile: made anew.
    fs::remove(path);
    // No Write came in between: the profile still remembers both writes and applies them to an
    // empty text. The header is now "MAIN" as in those calls, because the file's own "Main" went
    // with it.
    profile.Commit();
    EXPECT_EQ(ReadFile(path), "[MAIN]\r\nBeeps=OFF\r\nScale=500\r\n");
}

TEST_F(IniProfileTest, CommitRemovesTheTemporaryFilesOfAnInterruptedSaveOnly) {
    WithFile(OldFile);
    // No process can have this number (the largest the system allows is 4194304).
    const std::string gone = "999999999";
    const std::string self = std::to_string(::getpid());
    // The names are built from a dot, the file's name, ".tmp", a process number, a dash and a
    // second number. A leftover with the test's own process number has to go as well, although
    // that process is running.
    const std::vector<std::string> stale{".Kestrava.Ini.tmp" + gone + "-0", ".Kestrava.Ini.tmp" + self + "-7"};
    // Process 1 is always running; the others are not names of ours.
    std::vector<std::string> kept{".Kestrava.Ini.tmp1-0",  ".Other.Ini.tmp" + gone + "-0",
                                  "Kestrava.Ini.tmp" + gone + "-0", ".Kestrava.Ini.tmp" + gone + "-0.bak",
                                  ".Kestrava.Ini.tmp" + gone,      ".Kestrava.Ini.tmp-0"};
    for (const auto& name : stale) WriteFile(dir.File(name), "[MAIN]\r\nBeeps=O");
    for (const auto& name : kept) WriteFile(dir.File(name), "x");
    // A folder whose name fits the pattern exactly stays: only files are cleared away.
    fs::create_directory(dir.File(".Kestrava.Ini.tmp" + gone + "-1"));
    kept.push_back(".Kestrava.Ini.tmp" + gone + "-1");

    IniProfile profile(path);
    profile.Write("MAIN", "Beeps", "OFF");
    profile.Commit();

    kept.push_back("Kestrava.Ini");
    std::sort(kept.begin(), kept.end());
    auto entries = Entries();
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, kept);
}

TEST_F(IniProfileTest, SaveProblemNamesAFolderThatCannotBeWritten) {
    WithFile(OldFile);
    WriteFile(dir.File("blocker"), "x");
    struct Case {
        std::string Path;
        const char* Problem; // nullptr: none
    };
    // Missing folders are no problem, since Commit can make them. A file in the place of a folder
    // is one, with a different message depending on whether it is the direct parent or stands
    // further up.
    const Case cases[] = {
        {path, nullptr},
        {dir.File("new/deeper/Kestrava.Ini"), nullptr},
        {dir.File("blocker/Kestrava.Ini"), "blocker is a file"},
        {dir.File("blocker/sub/Kestrava.Ini"), "cannot reach the folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        const auto problem = IniProfile(c.Path).SaveProblem();
        if (c.Problem == nullptr) {
            EXPECT_EQ(problem, std::nullopt);
        } else {
            ASSERT_TRUE(problem.has_value());
            EXPECT_NE(problem->find(c.Problem), std::string::npos) << *problem;
        }
    }
    EXPECT_FALSE(fs::exists(dir.File("new"))) << "the check makes nothing";

    if (::geteuid() == 0) return; // permissions do not stop the superuser
    // Read and execute still let the folder be listed and entered, but no file can be made in it.
    fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    const auto problem = IniProfile(path).SaveProblem();
    // Restored before the ASSERT below, which leaves the test when it fails; the folder would
    // otherwise stay read-only when it is time to remove it.
    fs::permissions(dir.Path(), fs::perms::owner_all);
    ASSERT_TRUE(problem.has_value());
    // The reason in the system's own words, which follow the locale (German under de_DE.UTF-8).
    EXPECT_EQ(*problem, "cannot write in the folder " + dir.Path().string() + ": " + std::strerror(EACCES));
}

TEST_F(IniProfileTest, AFileThatCannotBeReadIsNotTakenForAnEmptyOne) {
    std::string folder = dir.File("folder.ini");
    fs::create_directory(folder);
    // Unlike a missing file, which reads as empty, something that exists and cannot be read makes
    // the constructor itself throw.
    try {
        IniProfile profile(folder);
        FAIL() << "a folder was read as a profile";
    } catch (const ProfileError& e) {
        EXPECT_EQ(e.Path, folder);
    }
}

TEST_F(IniProfileTest, FailedCommitInAReadOnlyFolderLeavesTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop the superuser; see the size-limit test";
    WithFile(OldFile);
    IniProfile profile(path);
    profile.Write("MAIN", "Beeps", "OFF");
    // The folder is locked only after the profile was read and changed, so the failure falls into
    // Commit.
    fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec);

    try {
        profile.Commit();
        ADD_FAILURE() << "commit into a read-only folder succeeded";
    } catch (const ProfileError& e) {
        EXPECT_EQ(e.Path, path);
    }
    // ADD_FAILURE does not end the test, so the folder becomes writable again even when the commit
    // wrongly succeeded.
    fs::permissions(dir.Path(), fs::perms::owner_all);
    EXPECT_EQ(ReadFile(path), OldFile);
    EXPECT_EQ(Entries(), std::vector<std::string>{"Kestrava.Ini"});
}

TEST_F(IniProfileTest, CommitThatFailsPartWayLeavesTheOldFile) {
    WithFile(OldFile);
    IniProfile profile(path);
    // The old file has 18 bytes. This key adds 215 with its name and line end, so the new text is
    // far above the limit of 64 set below and the write breaks off in the middle.
    profile.Write("MAIN", "Setup String", std::string(200, 'x'));
    {
        // The braces end the limit before the second commit. It binds the superuser too, unlike
        // the folder permissions in the test before.
        FileSizeLimit limit(64);
        EXPECT_THROW(profile.Commit(), ProfileError);
    }
    EXPECT_EQ(ReadFile(path), OldFile);
    EXPECT_EQ(Entries(), std::vector<std::string>{"Kestrava.Ini"});

    // The same profile commits once the disk takes it again.
    profile.Commit();
    // The failed commit did not lose the pending write, so the second one needed no new Write. A
    // fresh profile confirms that the value reached the disk.
    EXPECT_EQ(IniProfile(path).Read("Main", "Setup String"), std::string(200, 'x'));
}

} // namespace
} // namespace kestrava
