#pragma once
#include "core/job/JobFile.h"
#include "platform/JobFiles.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace kestrava {

class Session;

// File > Open Job, Save Job and Save Job As, the job's name in the window title, and the question
// before an unsaved job is replaced or the program ends. Files are read and written through
// `files`; what they hold is the session's.
class JobCommands {
public:
    enum class Keep { Save, Discard, Cancel };
    // The file dialogs and the save question (tests answer them; by default they are Qt's own).
    struct Prompts {
        std::function<QString(bool forSaving, const QString& suggested)> AskPath;
        std::function<Keep(const QString& jobName)> AskKeep;
        // Locate...: the file dialog for a job's drawing that is gone; the file chosen, empty when cancelled.
        std::function<QString(const QString& gone)> AskDrawing;
    };

    JobCommands(Session& session, JobFiles& files, QWidget* window, Prompts prompts = {});

    // The drawing under the plan, as a job in `jobFolder` records it (nothing without one), and the
    // drawing of a job being opened put back (nothing: none, the present one closes). Without them a
    // job's drawing is kept as it was read.
    std::function<std::optional<JobDrawing>(const QString& jobFolder)> CurrentDrawing;
    std::function<void(const std::optional<JobDrawing>& drawing, const QString& path)> ShowDrawing;

    // True when the name was one of the job commands.
    bool Run(const std::string& name);
    void Save();
    void SaveAs();
    void Open();
    // Opens the job at `path` (after the question when the present one is unsaved). False when the
    // job was refused or the user kept the present one.
    bool OpenFile(const QString& path) { return OpenFile(path, true); }
    // Writes the job to `path`; false (after a message) when it could not be written.
    bool SaveTo(const QString& path);
    // The program may end: no job in use, nothing changed since it was saved, or the user answered.
    bool ConfirmEnd();

    const QString& Path() const { return path_; }
    Prompts& Ask() { return prompts_; }
    // Something changed since the job was opened or saved (or, with no job, something was measured).
    bool Modified() const;

private:
    // Asks about an unsaved job; false when the user cancels or its save fails.
    bool SettleUnsaved(bool onlyNamedJob);
    // `askUnsaved` false: the user has answered about the present job already.
    bool OpenFile(const QString& path, bool askUnsaved);
    void ShowTitle();
    void Fail(const std::string& action, const QString& path, const std::string& reason);
    std::optional<JobDrawing> Drawing(const QString& jobPath) const;
    // The job as the file at `jobPath` holds it: drawings named relative to its folder.
    Job JobFor(const QString& jobPath) const;
    JsonValue Snapshot() const;

    Session& session_;
    JobFiles& files_;
    QWidget* window_;
    Prompts prompts_;
    QString baseTitle_;
    QString path_;
    JsonValue saved_; // the job as last opened or saved, without its time stamp
    std::optional<JobDrawing> drawing_;
};

} // namespace kestrava
