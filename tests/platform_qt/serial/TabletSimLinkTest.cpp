// The simulator's --link: one fixed name for a terminal whose own name changes at every start.
#include "TerminalLink.h"

#include "platform/TempDir.h"
#include "../QtTestApp.h"

#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace kestrava {
namespace {

namespace fs = std::filesystem;
using tabletsim::TerminalLink;

TEST(TerminalLink, ReplacesALeftLinkAndRemovesOnlyItsOwn) {
    testing::TempDir dir;
    const std::string link = dir.File("tablet");
    fs::create_symlink("/dev/pts/999", link); // left by a run that was killed
    {
        TerminalLink made(link, "/dev/pts/5");
        EXPECT_EQ(fs::read_symlink(link), "/dev/pts/5");
    }
    EXPECT_FALSE(fs::is_symlink(link));

    // Something else took the name meanwhile: it stays.
    {
        TerminalLink made(link, "/dev/pts/5");
        fs::remove(link);
        fs::create_symlink("/dev/pts/6", link);
    }
    EXPECT_EQ(fs::read_symlink(link), "/dev/pts/6");
}

TEST(TerminalLink, RefusesToReplaceAnythingButALink) {
    testing::TempDir dir;
    const std::string file = dir.File("Kestrava.Ini");
    testing::WriteFile(file, "[MAIN]\r\n");
    EXPECT_THROW(TerminalLink(file, "/dev/pts/5"), std::runtime_error);
    EXPECT_EQ(testing::ReadFile(file), "[MAIN]\r\n");
    EXPECT_THROW(TerminalLink(dir.File("no-such-folder/tablet"), "/dev/pts/5"), std::runtime_error);
}

// The program makes the link to the terminal it prints, and takes it away when it is stopped.
TEST(TabletSimProgram, LinkLeadsToTheTerminalUntilItIsStopped) {
    test::QtTestApp();
    testing::TempDir dir;
    const std::string link = dir.File("tablet");
    QProcess sim;
    sim.start(QStringLiteral(KESTRAVA_TABLET_SIM_PROGRAM), {QStringLiteral("--link"), QString::fromStdString(link)});
    ASSERT_TRUE(sim.waitForStarted(5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sim.canReadLine(); }, 5000));
    const std::string terminal = sim.readLine().trimmed().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fs::is_symlink(link); }, 5000));
    EXPECT_EQ(fs::read_symlink(link).string(), terminal);
    EXPECT_TRUE(fs::exists(link)); // it leads to a terminal that is there

    sim.terminate();
    ASSERT_TRUE(sim.waitForFinished(5000));
    EXPECT_EQ(sim.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sim.exitCode(), 0);
    EXPECT_FALSE(fs::is_symlink(link));
}

} // namespace
} // namespace kestrava
