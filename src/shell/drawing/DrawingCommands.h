#pragma once
#include "platform/qt/drawing/DrawingFile.h"
#include "shell/drawing/ScanOpening.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QMenu;
class QWidget;

namespace kestrava {

class DrawingLayer;
class DrawingSource;
class PlanWidget;
class Session;
class SnapLinesLoader;
struct DrawingState;
struct Sheet;

// File > Open Drawing, Close Drawing and the recent drawings: reads the file, asks for the page of a
// PDF with several and for a scan's resolution where the file gives none that can be right, and hands
// the sheet to the session and the plan. A file that cannot be opened is named with its reason, and
// the drawing already open stays.
class DrawingCommands : public QObject {
    Q_OBJECT
public:
    // How a question is answered: by the user through a dialog, or by a test.
    struct Questions {
        std::function<QString()> ChooseFile;
        // The pages of a PDF with several, as the page chooser gives them (the last is shown); none: cancelled.
        std::function<std::vector<int>(const drawing_file::Probe&, const QString& fileName)> ChoosePage;
        // The password of a protected PDF, nothing when cancelled; `wrongBefore`: the last one did not open it.
        std::function<std::optional<QString>(const QString& fileName, bool wrongBefore)> AskPassword;
    };
    static constexpr int RecentCount = 8;

    // `recentFile` keeps the recent drawings, one path a line, most recent first.
    DrawingCommands(Session& session, PlanWidget& plan, QWidget* window, QString recentFile);

    // The file dialog's filter for drawings.
    static QString FileFilter();

    // MnuOpenDrawing, MnuCloseDrawing; false for other names.
    bool Run(const std::string& name);
    // `page`: the page of a PDF to show without asking (a job reopening its drawing). The page becomes a
    // sheet of the job, or shows the sheet it is; of a PDF with several, each page chosen does, and the
    // last chosen is shown. False when nothing was opened.
    bool Open(const QString& path, std::optional<int> page = std::nullopt);
    // Close Sheet: the shown sheet is closed with its drawing (its figures too, once the user agrees).
    void Close();
    void SetQuestions(Questions questions) { questions_ = std::move(questions); }
    // A sheet's drawing, for printing: the one kept, else read again (null when it cannot be).
    std::shared_ptr<const DrawingSource> SourceFor(const Sheet& sheet);
    DrawingLayer& Layer() { return *layer_; }
    const QStringList& Recent() const { return recent_; }

private:
    void Refuse(const QString& path, const QString& reason);
    bool OpenPdfPage(const QString& path, const drawing_file::Probe& probe, int page, const std::string& sha256);
    // A page or scan read: it becomes a sheet and is shown (or is refused, naming why).
    bool Show(const QString& path, DrawingState state, const drawing_file::Opened& opened);
    // The file examined, asking for the password of a protected PDF until one opens it; `cancelled` is set
    // when the user gives none.
    drawing_file::Probe ExamineAskingPassword(const QString& path, bool& cancelled);
    std::optional<double> AskDpi(const QString& fileName, double fileDpi);
    void Remember(const QString& path);
    void LoadRecent();
    void ShowRecent();
    // The drawing of the sheet the session now shows: the one just opened, one kept, or read again.
    void ShowSheetDrawing(const Sheet& sheet);
    std::shared_ptr<DrawingSource> ReadAgain(const DrawingState& drawing);
    // A scan shown while the rest of it is read: its reading is kept until it is over, or until no sheet
    // shows the file any more.
    void KeepReading(const std::string& path, std::unique_ptr<ScanReading> reading);
    void ReadingOver(const std::string& path, const drawing_file::Scan& scan);
    void StopReadingsNotShown();

    Session& session_;
    PlanWidget& plan_;
    QWidget* window_;
    DrawingLayer* layer_;
    SnapLinesLoader* lines_; // the shown page's own lines, for snapping
    QString recentFile_;
    QStringList recent_;
    Questions questions_;
    bool opening_ = false; // a scan is being read, the window's events still going: no second Open meanwhile
    // The drawings of the sheets shown last, so that going back and forth reads no file again; the one
    // being opened is the first.
    struct Kept {
        std::string Path;
        int Page = 0;
        std::shared_ptr<DrawingSource> Source;
    };
    std::vector<Kept> kept_;
    struct Reading {
        std::string Path;
        std::unique_ptr<ScanReading> Scan;
    };
    std::vector<Reading> readings_;
    static constexpr std::size_t KeptDrawings = 4;
    // The passwords that opened protected files this run, by path, so that a sheet read again does not ask
    // again. Kept in memory only.
    std::map<std::string, QString> passwords_;
};

} // namespace kestrava
