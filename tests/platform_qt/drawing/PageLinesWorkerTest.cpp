// A page's lines read on the worker thread through the real PDF module, coming back on the thread that
// asked, and only for the page asked for last.
#include "DrawingMaker.h"
#include "../QtTestApp.h"
#include "platform/qt/drawing/DrawingFile.h"
#include "platform/qt/drawing/PageLinesWorker.h"
#include "platform/qt/drawing/PdfDrawing.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace kestrava {
namespace {

class PageLinesWorkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::QtTestApp();
        ASSERT_TRUE(dir_.isValid());
        const QString path = dir_.filePath(QStringLiteral("lines.pdf"));
        ASSERT_TRUE(drawing_maker::WriteVectorPdf(path, drawing_maker::LineSheets()));
        probe_ = drawing_file::Examine(path);
        ASSERT_TRUE(probe_.Ok) << probe_.Reason.toStdString();
    }
    std::shared_ptr<PdfDrawing> Page(int page) const {
        return std::dynamic_pointer_cast<PdfDrawing>(drawing_file::OpenPage(probe_, page).Source);
    }

    QTemporaryDir dir_;
    drawing_file::Probe probe_;
};

TEST_F(PageLinesWorkerTest, ThePagesLinesArriveOnTheThreadThatAsked) {
    const std::shared_ptr<PdfDrawing> first = Page(0);
    ASSERT_TRUE(first);
    PageLinesWorker worker;
    QThread* arrivedOn = nullptr;
    DrawnLines arrived;
    QObject::connect(&worker, &PageLinesWorker::LinesRead, [&](quint64, const DrawnLines& lines) {
        arrivedOn = QThread::currentThread();
        arrived = lines;
    });
    QSignalSpy spy(&worker, &PageLinesWorker::LinesRead);
    const quint64 number = worker.Request(*first);
    ASSERT_TRUE(spy.wait(10000));
    EXPECT_EQ(spy.at(0).at(0).toULongLong(), number);
    EXPECT_EQ(arrivedOn, QThread::currentThread());
    EXPECT_EQ(arrived.Segments.size(), 6u); // the rectangle and the two crossing lines
    EXPECT_TRUE(arrived.Notes.empty());
}

TEST_F(PageLinesWorkerTest, OnlyThePageAskedForLastComesBack) {
    const std::shared_ptr<PdfDrawing> first = Page(0), turned = Page(2), curves = Page(3);
    ASSERT_TRUE(first && turned && curves);
    PageLinesWorker worker;
    QSignalSpy spy(&worker, &PageLinesWorker::LinesRead);
    // Asked for one page after another, then one of them dropped: what arrives is the last page's
    // alone. Results come back in order, so any of the earlier ones would have come before it.
    worker.Request(*first);
    worker.Request(*curves);
    worker.Cancel();
    const quint64 last = worker.Request(*turned);
    ASSERT_TRUE(spy.wait(10000));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toULongLong(), last);
    EXPECT_EQ(spy.at(0).at(1).value<DrawnLines>().Segments.size(), 4u);
}

} // namespace
} // namespace kestrava
