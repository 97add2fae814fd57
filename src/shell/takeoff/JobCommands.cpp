/*
 * Saves and opens job files and asks about unsaved changes before a job is replaced or the program
 * ends. JobFor gathers the session's state into a Job with paths relative to the job's folder, and
 * SaveTo writes it. OpenFile reads, checks and places the drawing before it hands the job to the
 * session. path_ names the job in use and saved_ holds its last saved snapshot; Modified compares
 * that with a fresh one, so path_ must be set before a new snapshot is taken.
 */
#include "shell/takeoff/JobCommands.h"

#include "core/figures/FigureBook.h"
#include "core/session/Session.h"
#include "shell/takeoff/ShownPath.h"
#include "shell/drawing/DrawingCommands.h"
#include "shell/takeoff/JobDrawingPlace.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QWidget>

namespace kestrava {

namespace {

const char* const FileFilter = "Kestrava jobs (*.kestrava)";

// Both dialogs return an empty string when the user cancels, and the callers take an empty path as
// that.
QString DefaultAskPath(QWidget* parent, bool forSaving, const QString& suggested) {
    const QString filter = QString::fromUtf8(FileFilter);
    if (forSaving) return QFileDialog::getSaveFileName(parent, QStringLiteral("Save Job"), suggested, filter);
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Open Job"), suggested, filter);
}

JobCommands::Keep DefaultAskKeep(QWidget* parent, const QString& jobName) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Kestrava"),
                    QStringLiteral("The job %1 has changes that are not saved. Save them first?").arg(jobName),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
    case QMessageBox::Save: return JobCommands::Keep::Save;
    case QMessageBox::Discard: return JobCommands::Keep::Discard;
    // Closing the box with Escape also counts as Cancel, so nothing is lost by dismissing it.
    default: return JobCommands::Keep::Cancel;
    }
}

QString DefaultAskDrawing(QWidget* parent, const QString& gone) {
    const QFileInfo info(gone);
    // The search starts in the folder the drawing was in, if that still exists; otherwise the
    // folder is left for Qt to choose.
    const QString folder = info.dir().exists() ? info.absolutePath() : QString();
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Locate %1").arg(info.fileName()), folder,
                                        DrawingCommands::FileFilter());
}

} // namespace

JobCommands::JobCommands(Session& session, JobFiles& files, QWidget* window, Prompts prompts)
    : session_(session), files_(files), window_(window), prompts_(std::move(prompts)),
      baseTitle_(window ? window->windowTitle() : QString()) {
    // A prompt the caller supplies is kept; an empty one gets the standard dialog. Later code can
    // call all three without testing them.
    if (!prompts_.AskPath)
        prompts_.AskPath = [this](bool forSaving, const QString& s) { return DefaultAskPath(window_, forSaving, s); };
    if (!prompts_.AskKeep) prompts_.AskKeep = [this](const QString& name) { return DefaultAskKeep(window_, name); };
    if (!prompts_.AskDrawing)
        prompts_.AskDrawing = [this](const QString& gone) { return DefaultAskDrawing(window_, gone); };
    saved_ = Snapshot();
}

std::optional<JobDrawing> JobCommands::Drawing(const QString& jobPath) const {
    // With no CurrentDrawing callback, the record kept from the last opened job is used. The
    // callback is given the folder the job lies in, or the documents folder for a job not yet
    // saved.
    if (!CurrentDrawing) return drawing_;
    const QString folder = jobPath.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                             : QFileInfo(jobPath).absolutePath();
    return CurrentDrawing(folder);
}

Job JobCommands::JobFor(const QString& jobPath) const {
    Job job = session_.CaptureJob();
    job.Drawing = Drawing(jobPath);
    const QDir folder = jobPath.isEmpty() ? QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                          : QFileInfo(jobPath).absoluteDir();
    // The paths in this copy depend on where the job goes: a sheet at /work/a/plans/g.pdf is
    // written as "plans/g.pdf" for a job in /work/a, but as "../a/plans/g.pdf" for one in /work/b.
    for (Sheet& sheet : job.Sheets)
        if (!sheet.IsTabletArea())
            sheet.Drawing.Path = folder.relativeFilePath(QString::fromStdString(sheet.Drawing.Path)).toStdString();
    return job;
}

// What "unchanged since saved" compares: the whole job as the file would hold it.
JsonValue JobCommands::Snapshot() const {
    // SaveTo passes the current time as the second argument; here it is the same fixed value every
    // time, so the passing of time does not make a job look changed.
    return JobToJson(JobFor(path_), "");
}

// True means the name was one of these commands, even if the user then cancelled or the file
// failed; false leaves the command to the caller.
bool JobCommands::Run(const std::string& name) {
    if (name == "MnuSaveJob") Save();
    else if (name == "MnuSaveJobAs") SaveAs();
    else if (name == "MnuOpenJob") Open();
    else return false;
    return true;
}

bool JobCommands::Modified() const { return !(Snapshot() == saved_); }

void JobCommands::Save() {
    if (path_.isEmpty()) SaveAs();
    else SaveTo(path_);
}

void JobCommands::SaveAs() {
    QString suggested = path_;
    if (suggested.isEmpty())
        suggested = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                        .filePath(QStringLiteral("job") + QString::fromUtf8(JobExtension));
    QString path = prompts_.AskPath(true, suggested);
    if (path.isEmpty()) return;
    // A name typed without the extension gets it; the comparison ignores case, so one typed in
    // capitals is not extended twice.
    if (!path.endsWith(QString::fromUtf8(JobExtension), Qt::CaseInsensitive)) path += QString::fromUtf8(JobExtension);
    SaveTo(path);
}

bool JobCommands::SaveTo(const QString& path) {
    // Built for the new path and not for path_, because Save As into another folder changes the
    // relative paths.
    const Job job = JobFor(path);
    try {
        files_.Write(path.toStdString(), JobToJson(job, FigureBook::LocalTimeNow()));
    } catch (const JobFileError& e) {
        Fail("save", path, e.what());
        return false;
    }
    // Set after the write has succeeded, so a failed save leaves the old name and snapshot in
    // force. The snapshot below reads path_, so this line must come first.
    path_ = path;
    saved_ = Snapshot();
    ShowTitle();
    return true;
}

void JobCommands::Open() {
    // The question comes before the file dialog, so OpenFile is told not to ask again.
    if (!SettleUnsaved(false)) return;
    const QString folder = path_.isEmpty()
                               ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                               : QFileInfo(path_).absolutePath();
    const QString path = prompts_.AskPath(false, folder);
    if (!path.isEmpty()) OpenFile(path, false);
}

bool JobCommands::OpenFile(const QString& path, bool askUnsaved) {
    // Everything is read into this local job first. Until RestoreJob below, each return leaves the
    // session's job, path_ and saved_ without the new file's contents.
    Job job;
    try {
        job = JobFromJson(files_.Read(path.toStdString()));
    } catch (const JobFileError& e) {
        Fail("open", path, e.what());
        return false;
    } catch (const JobFormatError& e) {
        Fail("open", path, e.what());
        return false;
    }
    if (const std::string refusal = JobRefusal(job, session_.Digitiser().Resolution); !refusal.empty()) {
        Fail("open", path, refusal);
        return false;
    }
    // The drawing opened is not the one the file records (moved or revised): the job is to be saved again.
    bool drawingChanged = false;
    if (job.Drawing) {
        // The drawing lies beside the job; one that is gone or changed is said before anything changes.
        const QString drawing = QFileInfo(path).dir().filePath(QString::fromStdString(job.Drawing->Path));
        const JobDrawingPlace place = PlaceJobDrawing(drawing, job.Drawing->Sha256, files_, session_.Services().Dialogs,
                                                      prompts_.AskDrawing);
        if (place.Answer == JobDrawingPlace::Then::Cancel) return false;
        if (place.Answer == JobDrawingPlace::Then::OpenWithout) job.Drawing.reset();
        else if (place.Moved) job.Drawing->Path = place.Path.toStdString();
        drawingChanged = job.Drawing && (place.Moved || place.Revised);
        // A job of sheets names the shown sheet's drawing in its record too.
        if (job.Drawing && place.Moved && job.CurrentSheet < static_cast<int>(job.Sheets.size()))
            job.Sheets[static_cast<std::size_t>(job.CurrentSheet)].Drawing.Path = place.Path.toStdString();
    }
    // Asked after the file has been read and accepted, so the user is not made to settle unsaved
    // work for a job that cannot be opened.
    if (askUnsaved && !SettleUnsaved(false)) return false;
    // The other sheets' drawings are looked for beside the job when they are shown; one not there is
    // marked missing, its figures kept.
    const QDir folder = QFileInfo(path).absoluteDir();
    for (std::size_t i = 0; i < job.Sheets.size(); ++i) {
        Sheet& sheet = job.Sheets[i];
        if (sheet.IsTabletArea()) continue;
        // The reverse of JobFor: "../plans/g.pdf" beside a job in /work/a becomes
        // /work/plans/g.pdf. A path that is already absolute stays absolute.
        sheet.Drawing.Path = QDir::cleanPath(folder.absoluteFilePath(QString::fromStdString(sheet.Drawing.Path))).toStdString();
        // The shown sheet also counts as missing when the user chose to open without its drawing,
        // since job.Drawing was cleared above.
        sheet.Missing = !QFileInfo(QString::fromStdString(sheet.Drawing.Path)).isFile() ||
                        (static_cast<int>(i) == job.CurrentSheet && !job.Drawing);
    }
    session_.RestoreJob(job);
    drawing_ = job.Drawing;
    if (ShowDrawing) ShowDrawing(job.Drawing, path);
    path_ = path;
    // An empty JsonValue does not equal a real snapshot, so Modified reports a change until the
    // job is saved. Otherwise the snapshot must follow RestoreJob and the setting of drawing_ and
    // path_, as it reads them all.
    saved_ = drawingChanged ? JsonValue() : Snapshot();
    ShowTitle();
    return true;
}

bool JobCommands::ConfirmEnd() { return SettleUnsaved(true); }

bool JobCommands::SettleUnsaved(bool onlyNamedJob) {
    // Without a job file in use the program ends as it always has; opening a job over unsaved
    // measurements still asks.
    if (onlyNamedJob && path_.isEmpty()) return true;
    // True means the caller may go on: nothing has changed, the changes were given up, or they
    // were saved.
    if (!Modified()) return true;
    const QString name = path_.isEmpty() ? QStringLiteral("in use") : QFileInfo(path_).fileName();
    switch (prompts_.AskKeep(name)) {
    case Keep::Discard: return true;
    case Keep::Cancel: return false;
    case Keep::Save:
        if (path_.isEmpty()) {
            SaveAs();
            // SaveAs returns nothing, so its success is read from the state: a cancelled or failed
            // first save leaves path_ empty, and the caller must stop.
            return !path_.isEmpty() && !Modified();
        }
        return SaveTo(path_);
    }
    return false;
}

void JobCommands::ShowTitle() {
    if (!window_) return;
    // Built from the title the window had at the start, so a second job's name replaces the first
    // instead of being added to it.
    window_->setWindowTitle(path_.isEmpty() ? baseTitle_ : baseTitle_ + QStringLiteral(" - ") + QFileInfo(path_).fileName());
}

void JobCommands::Fail(const std::string& action, const QString& path, const std::string& reason) {
    // The closing sentence holds because SaveTo and OpenFile call this before they change the job
    // in use; keep that order. The full stop is added here, so the reason should come without one.
    session_.Services().Dialogs.Message("Kestrava could not " + action + " the job " + ShownPath(path).toStdString() + ": " +
                                            reason + ".\r\nThe job in use stays as it was.",
                                        "Kestrava", MessageButtons::Ok, MessageIcon::Warning);
}

} // namespace kestrava
