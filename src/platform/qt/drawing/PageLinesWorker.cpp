/*
 * Passes jobs from the owner's thread to one worker thread and brings results back through the
 * event loop. Request leaves a job in waiting_, replacing one not yet started, and raises
 * stopReading_; Work takes the job, reads without holding the mutex and posts the lines back.
 * Results are matched by number, so one overtaken by a later Request or Cancel is discarded on
 * arrival.
 */
#include "platform/qt/drawing/PageLinesWorker.h"

#include "platform/qt/drawing/PdfDrawing.h"
#include "platform/qt/drawing/PdfPages.h"

#include <QMetaObject>

namespace kestrava {

// worker_ is the last member declared, so the mutex, condition and flags exist before the thread
// starts using them.
PageLinesWorker::PageLinesWorker(QObject* parent) : QObject(parent), worker_([this] { Work(); }) {}

PageLinesWorker::~PageLinesWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        waiting_.reset();
    }
    stopReading_ = true;
    wake_.notify_all();
    worker_.join();
    reading_ = {};
}

quint64 PageLinesWorker::Request(const PdfDrawing& drawing) {
    return Request(drawing.Document(), drawing.Page(), drawing.WidthMm(), drawing.HeightMm());
}

quint64 PageLinesWorker::Request(std::shared_ptr<const PdfPages> pages, int page, double sheetWidthMm,
                                 double sheetHeightMm) {
    const quint64 number = ++last_;
    {
        std::lock_guard lock(mutex_);
        waiting_ = Job{number, std::move(pages), page, sheetWidthMm, sheetHeightMm};
        stopReading_ = true;
    }
    wake_.notify_one();
    return number;
}

void PageLinesWorker::Cancel() {
    // The new number makes lines already queued for the owner's thread out of date.
    ++last_;
    std::lock_guard lock(mutex_);
    waiting_.reset();
    stopReading_ = true;
}

void PageLinesWorker::Work() {
    // The pages are let go on the owner's thread: the last of them closes the document, whose objects
    // live there. So the job is kept in a member that the destructor clears after the worker ends.
    Job& job = reading_;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || waiting_; });
            if (stop_) return;
            job = std::move(*waiting_);
            waiting_.reset();
            // Cleared under the same lock that takes the job, so the stop raised by a later
            // Request is not wiped out.
            stopReading_ = false;
        }
        DrawnLines lines = job.Pages->PageLines(job.Page, job.WidthMm, job.HeightMm, &stopReading_);
        {
            std::lock_guard lock(mutex_);
            if (stop_) return;
        }
        QMetaObject::invokeMethod(
            this,
            [this, number = job.Number, pages = std::move(job.Pages), lines = std::move(lines)] {
                // If request 1 finishes after request 2 was made, last_ is 2 and the lines of 1
                // are dropped.
                if (number == last_) emit LinesRead(number, lines);
            },
            Qt::QueuedConnection);
    }
}

} // namespace kestrava
