/*
 * Gets the shown PDF page's lines into the session as a snap index, without holding up the window.
 * Show records the page and either hands over a kept index or asks the worker for the lines; Read
 * passes them to the thread pool for indexing, and Indexed keeps the result and gives it to the
 * session. The user may change page at any point, so each stage checks that its result is still
 * wanted: Read by request number, Indexed by path and page.
 */
#include "shell/drawing/SnapLinesLoader.h"

#include "core/session/Session.h"
#include "core/snapping/SnapIndex.h"
#include "platform/qt/drawing/PdfDrawing.h"

#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>

#include <algorithm>

namespace kestrava {

using IndexWatcher = QFutureWatcher<SnapLinesLoader::Kept>;

SnapLinesLoader::SnapLinesLoader(Session& session, QObject* parent)
    : QObject(parent), session_(session), worker_(new PageLinesWorker(this)),
      indexing_(new IndexWatcher(this)) {
    connect(worker_, &PageLinesWorker::LinesRead, this, &SnapLinesLoader::Read);
    connect(indexing_, &IndexWatcher::finished, this, &SnapLinesLoader::Indexed);
}

SnapLinesLoader::~SnapLinesLoader() = default;

void SnapLinesLoader::Show(const std::string& path, int page,
                           const std::shared_ptr<const DrawingSource>& source) {
    path_ = path;
    page_ = page;
    // Cleared first, so that an answer still on its way for the page before no longer matches in
    // Read.
    request_ = 0;
    // The cast also gives null for an empty source, so no drawing and a scan take the same way
    // out.
    const auto* pdf = dynamic_cast<const PdfDrawing*>(source.get());
    if (!pdf) {
        worker_->Cancel();
        return;
    }
    const auto found = std::find_if(kept_.begin(), kept_.end(),
                                    [&](const Kept& k) { return k.Path == path && k.Page == page; });
    if (found != kept_.end()) {
        worker_->Cancel();
        Give(found->Index);
        return;
    }
    request_ = worker_->Request(*pdf);
}

void SnapLinesLoader::Read(quint64 request, const DrawnLines& lines) {
    if (request != request_) return;
    // Indexing a page of a million lines takes about half a second: not on the window's thread.
    // What of the page could not be read is said once, when its lines are first read.
    if (!lines.Notes.empty()) {
        std::string said = "Snapping to the drawing's lines:";
        for (const std::string& note : lines.Notes)
            said += " " + note;
        session_.Model().SetText("TxtStatus", said);
    }
    // A QPromise can only be moved; the shared pointer lets the lambda holding it be copied.
    auto promise = std::make_shared<QPromise<Kept>>();
    // The watcher follows one future at a time: if an earlier page is still being indexed, its
    // result no longer reaches Indexed and is not kept.
    indexing_->setFuture(promise->future());
    // The job works on its own copies and never touches the loader, whose path_ and page_ may
    // change meanwhile.
    QThreadPool::globalInstance()->start([promise, lines, path = path_, page = page_]() mutable {
        promise->start();
        promise->addResult(Kept{path, page, std::make_shared<const SnapIndex>(std::move(lines))});
        promise->finish();
    });
}

void SnapLinesLoader::Indexed() {
    const QFuture<Kept> future = indexing_->future();
    // A future can finish without a result, and result() must not be called then.
    if (future.resultCount() == 0) return;
    const Kept done = future.result();
    // Kept even if the user has since moved to another page, ready for the way back. A fifth page
    // pushes out the one indexed longest ago.
    kept_.insert(kept_.begin(), done);
    if (kept_.size() > KeptPages) kept_.pop_back();
    if (done.Path == path_ && done.Page == page_) Give(done.Index);
}

void SnapLinesLoader::Give(std::shared_ptr<const SnapIndex> index) {
    // Ready is emitted only when the session reports that it took the lines.
    if (session_.SetSnapLines(std::move(index), path_, page_)) emit Ready();
}

} // namespace kestrava
