#pragma once
#include "platform/qt/files/QtJobFiles.h"
#include "shell/takeoff/JobCommands.h"
#include "shell/print/Printing.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace kestrava {

class DrawingCommands;
class FiguresWindow;
class Session;

// The main window's job commands beyond the measuring ones: Open, Save and Save As of a job, the
// figures list (Window > Figures), Export Figures, Copy Figures and Print Report.
class TakeoffShell {
public:
    TakeoffShell(Session& session, QWidget* mainWindow);
    ~TakeoffShell();

    // Job files record the drawing these commands open, and put it back.
    void UseDrawings(DrawingCommands& drawings);

    // True when the name was one of these commands.
    bool Run(const std::string& name);

    JobCommands& Jobs() { return *jobs_; }
    // The run has ended: the figures list goes with the main window.
    void HideWindows();
    // The list is made the first time it is wanted: until then nothing can be selected on it, and a
    // window nobody opens costs nothing at start.
    FiguresWindow& Figures();
    // The export's file dialog (tests answer it): the path, and whether the locale's form was chosen.
    struct ExportChoice {
        QString Path;
        bool LocaleForm = false;
    };
    std::function<ExportChoice()> AskExportPath;
    // Where a report goes (tests send it to a folder of their own).
    PrintDestination ReportDestination;

    // Writes the figures to `path` in one of the two CSV forms; false (after a message) on failure.
    bool ExportTo(const QString& path, bool localeForm);
    // The job's name as the report heads it: its file name, or "(not saved)".
    QString JobName() const;

private:
    void ToggleFigures();
    void Export();
    void CopyFigures();

    Session& session_;
    QWidget* window_;
    QtJobFiles files_;
    std::unique_ptr<JobCommands> jobs_;
    FiguresWindow* figures_ = nullptr;
    DrawingCommands* drawings_ = nullptr; // the sheets' drawings, for the report
};

} // namespace kestrava
