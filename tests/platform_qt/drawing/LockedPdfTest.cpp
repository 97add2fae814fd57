#include "BadDrawingFiles.h"
#include "DrawingMaker.h"
#include "ImageDifference.h"
#include "../QtTestApp.h"
#include "platform/qt/drawing/DrawingFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace kestrava {
namespace {

// PDF files locked with a password, as other programs write them.
class LockedPdfTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::QtTestApp();
        ASSERT_TRUE(dir_.isValid());
        // A page that states 1:100 in one viewport, so that what qpdf reads is checked with what Qt PDF shows.
        const QByteArray keys = QByteArrayLiteral(
            "/VP [<< /Type /Viewport /BBox [100 100 300 200] /Measure << /Type /Measure /Subtype /RL /R (1:100) "
            "/X [<< /Type /NumberFormat /U (m) /C 0.03527777777777778 /D 100 >>] >> >>]");
        ASSERT_TRUE(test::bad_drawing::Write(Path("open.pdf"), test::bad_drawing::PdfOfPageSize("1000", "500", keys)));
        open_ = drawing_file::Examine(Path("open.pdf"));
        ASSERT_TRUE(open_.Ok) << open_.Reason.toStdString();
    }
    QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    // The page opened from the probe reads as the unlocked one: the same picture, the same stated scale.
    void ExpectTheSamePage(const drawing_file::Probe& probe) const {
        ASSERT_TRUE(probe.Ok) << probe.Reason.toStdString();
        EXPECT_FALSE(probe.WantsPassword);
        EXPECT_EQ(probe.PageCount, 1);
        const QImage locked = drawing_file::PagePreview(probe, 0, 200);
        ASSERT_FALSE(locked.isNull());
        EXPECT_EQ(test::WorstDifference(locked, drawing_file::PagePreview(open_, 0, 200)), 0);
        const drawing_file::Opened page = drawing_file::OpenPage(probe, 0);
        ASSERT_TRUE(page.Source) << page.Reason.toStdString();
        ASSERT_EQ(page.Scales.Regions.size(), 1u) << (page.Scales.Notes.empty() ? "" : page.Scales.Notes.front());
        EXPECT_EQ(page.Scales.Regions[0].Ratio, "1:100");
        EXPECT_TRUE(page.Scales.Notes.empty());
    }

    QTemporaryDir dir_;
    drawing_file::Probe open_;
};

// Without its password a locked file is not opened but said to want one, and so with a wrong one;
// with the user's or the owner's password it opens whole, its page and its scales.
TEST_F(LockedPdfTest, ALockedPdfOpensWithItsPasswordOnly) {
    using drawing_maker::Lock;
    const struct {
        const char* Name;
        Lock Kind;
        std::string User;
    } cases[] = {
        {"rc4.pdf", Lock::Rc4, "sesame"},
        {"aes128.pdf", Lock::Aes128, "sesame"},
        {"aes256.pdf", Lock::Aes256, "sesame"},
        {"aes256-utf8.pdf", Lock::Aes256, "Gr\u00fc\u00dfe 1:100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string owner = c.User + "-owner";
        ASSERT_TRUE(drawing_maker::LockPdf(Path("open.pdf"), Path(c.Name), c.User, owner, c.Kind));
        for (const QString& wrong : {QString(), QStringLiteral("Sesame"), QString::fromStdString(c.User + " ")}) {
            SCOPED_TRACE(wrong.toStdString());
            const drawing_file::Probe refused = drawing_file::Examine(Path(c.Name), wrong);
            EXPECT_FALSE(refused.Ok);
            EXPECT_TRUE(refused.WantsPassword);
            EXPECT_FALSE(refused.Document);
            EXPECT_EQ(refused.Reason, QStringLiteral("the PDF file is protected by a password or encrypted"));
        }
        ExpectTheSamePage(drawing_file::Examine(Path(c.Name), QString::fromStdString(c.User)));
        ExpectTheSamePage(drawing_file::Examine(Path(c.Name), QString::fromStdString(owner)));
    }
}

// A file locked against changes only (no password to open it) opens without asking.
TEST_F(LockedPdfTest, APdfLockedOnlyAgainstChangesOpensWithoutAPassword) {
    ASSERT_TRUE(drawing_maker::LockPdf(Path("open.pdf"), Path("owner-only.pdf"), "", "owner", drawing_maker::Lock::Aes256));
    ExpectTheSamePage(drawing_file::Examine(Path("owner-only.pdf")));
}

// Encryption by a security handler of another program's own, which no password opens: refused as
// before, and not asked about.
TEST_F(LockedPdfTest, AnEncryptionNoPasswordOpensIsRefusedWithoutAsking) {
    QByteArray handler = test::bad_drawing::EncryptedPdf();
    ASSERT_TRUE(handler.contains("/Filter /Standard"));
    handler.replace("/Filter /Standard", "/Filter /OwnHandler");
    ASSERT_TRUE(test::bad_drawing::Write(Path("handler.pdf"), handler));
    const drawing_file::Probe probe = drawing_file::Examine(Path("handler.pdf"));
    EXPECT_FALSE(probe.Ok);
    EXPECT_EQ(probe.Reason, QStringLiteral("the PDF file is protected by a password or encrypted"));
    EXPECT_FALSE(probe.WantsPassword);
}

} // namespace
} // namespace kestrava
