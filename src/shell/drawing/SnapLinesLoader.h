#pragma once
#include "platform/qt/drawing/PageLinesWorker.h"

#include <QObject>

#include <memory>
#include <string>
#include <vector>

template <typename T> class QFutureWatcher;

namespace kestrava {

class DrawingSource;
class Session;
class SnapIndex;

// The shown PDF page's own lines for snapping: read on one worker, indexed on another, and handed to the
// session once ready if that page is still the one shown. The page shows and is measured meanwhile. The
// indexes of the last few pages are kept, so going back to a sheet reads nothing again.
class SnapLinesLoader : public QObject {
    Q_OBJECT
  public:
    SnapLinesLoader(Session& session, QObject* parent);
    ~SnapLinesLoader() override;

    // The drawing now shown: a PDF page has its lines read, anything else (a scan, none) has none.
    void Show(const std::string& path, int page, const std::shared_ptr<const DrawingSource>& source);

  signals:
    // The shown page's lines are in the session (for tests and the benchmark).
    void Ready();

  private:
    void Read(quint64 request, const DrawnLines& lines);
    void Indexed();
    void Give(std::shared_ptr<const SnapIndex> index);

  public:
    // A page's index, with the page it is of.
    struct Kept {
        std::string Path;
        int Page = 0;
        std::shared_ptr<const SnapIndex> Index;
    };

  private:
    static constexpr std::size_t KeptPages = 4;

    Session& session_;
    PageLinesWorker* worker_;
    QFutureWatcher<Kept>* indexing_;
    quint64 request_ = 0; // the reading asked for the shown page; 0 when none is wanted
    std::string path_;    // the page shown
    int page_ = 0;
    std::vector<Kept> kept_; // most recent first
};

} // namespace kestrava
