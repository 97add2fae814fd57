#pragma once
#include "platform/DrawnLines.h"

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace kestrava {

class PdfDrawing;
class PdfPages;

// Reads the lines of a PDF page's own vectors on a worker thread of its own, so that the page shows and
// can be measured at once; the lines come back by LinesRead on the thread that owns this object. Only
// the page asked for last counts: a request still waiting is dropped, one being read is stopped.
class PageLinesWorker : public QObject {
    Q_OBJECT
public:
    explicit PageLinesWorker(QObject* parent = nullptr);
    ~PageLinesWorker() override;

    // The lines of the drawing's page on its sheet as shown. Gives the request's number, which
    // LinesRead names.
    quint64 Request(const PdfDrawing& drawing);
    quint64 Request(std::shared_ptr<const PdfPages> pages, int page, double sheetWidthMm, double sheetHeightMm);
    // No lines are wanted any more (the drawing was closed, or is not a PDF page).
    void Cancel();

signals:
    void LinesRead(quint64 request, const kestrava::DrawnLines& lines);

private:
    struct Job {
        quint64 Number = 0;
        std::shared_ptr<const PdfPages> Pages;
        int Page = 0;
        double WidthMm = 0, HeightMm = 0;
    };
    void Work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Job> waiting_;
    Job reading_; // the worker's
    std::atomic<bool> stopReading_{false}; // the page being read is no longer wanted
    bool stop_ = false;
    quint64 last_ = 0; // the number of the last request, on the owner's thread
    std::thread worker_;
};

} // namespace kestrava
