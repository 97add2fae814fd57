/*
 * Routes menu commands by name: the job commands get the first try, then the figures list, export,
 * copy and report. Export and copy build their text from the session's figures with the same
 * function and differ only in the CSV form and where the text goes. The session holds a ConfirmEnd
 * callback into this object from construction until the destructor clears it.
 */
#include "shell/TakeoffShell.h"

#include "core/FigureCsv.h"
#include "core/Session.h"
#include "shell/FiguresWindow.h"
#include "shell/TakeoffReport.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QStandardPaths>

namespace kestrava {

namespace {
const char* const CommaFilter = "CSV, comma separated (*.csv)";
const char* const LocaleFilter = "CSV for spreadsheets of this language and region (*.csv)";

// Only a comma is told apart; any other decimal sign of the locale falls back to the point.
char LocaleDecimal() {
    const QString point = QLocale().decimalPoint();
    return point == QStringLiteral(",") ? ',' : '.';
}
} // namespace

TakeoffShell::TakeoffShell(Session& session, QWidget* mainWindow)
    : session_(session), window_(mainWindow),
      jobs_(std::make_unique<JobCommands>(session, files_, mainWindow)),
      figures_(new FiguresWindow(session, mainWindow)) {
    // The check mark follows the window's own signal, so ToggleFigures need not set it. With the
    // window as context object, the connection ends when the window is deleted.
    QObject::connect(figures_, &FiguresWindow::VisibilityChanged, figures_,
                     [this](bool visible) { session_.Model().SetChecked("MnuFigures", visible); });
    AskExportPath = [this] {
        QString selected;
        const QString suggested = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                      .filePath(QStringLiteral("figures.csv"));
        const QString path = QFileDialog::getSaveFileName(
            window_, QStringLiteral("Export Figures"), suggested,
            QString::fromUtf8(CommaFilter) + QStringLiteral(";;") + QString::fromUtf8(LocaleFilter), &selected);
        // Both filters share the .csv suffix, so only the filter picked in the dialog tells the
        // two forms apart. Cancelling gives an empty path, on which Export stops.
        return ExportChoice{path, selected == QString::fromUtf8(LocaleFilter)};
    };
    session_.ConfirmEnd = [this] { return jobs_->ConfirmEnd(); };
}

TakeoffShell::~TakeoffShell() {
    // The callback captures this object and uses jobs_, so it must be gone before either is
    // destroyed.
    session_.ConfirmEnd = nullptr;
    // The list listens to the session, which goes before the main window's children do.
    delete figures_;
}

// False means that neither the job commands nor this list knows the name. It says nothing about
// success: a cancelled or failed export still returns true.
bool TakeoffShell::Run(const std::string& name) {
    if (jobs_->Run(name)) return true;
    if (name == "MnuFigures") ToggleFigures();
    else if (name == "MnuExportFigures") Export();
    else if (name == "MnuCopyFigures") CopyFigures();
    else if (name == "MnuPrintReport") PrintReport(session_, JobName(), window_, ReportDestination);
    else return false;
    return true;
}

QString TakeoffShell::JobName() const {
    return jobs_->Path().isEmpty() ? QStringLiteral("(not saved)") : QFileInfo(jobs_->Path()).fileName();
}

void TakeoffShell::ToggleFigures() {
    if (figures_->isVisible()) {
        figures_->hide();
        return;
    }
    figures_->show();
    figures_->raise();
}

void TakeoffShell::Export() {
    ExportChoice choice = AskExportPath();
    if (choice.Path.isEmpty()) return;
    // "figures" becomes "figures.csv", while "figures.txt" keeps the suffix the user typed.
    if (QFileInfo(choice.Path).suffix().isEmpty()) choice.Path += QStringLiteral(".csv");
    ExportTo(choice.Path, choice.LocaleForm);
}

bool TakeoffShell::ExportTo(const QString& path, bool localeForm) {
    const CsvForm form = localeForm ? SpreadsheetCsv(LocaleDecimal()) : Rfc4180Csv;
    std::string text = FiguresText(session_.Figures().Figures(), session_.FigureUnits(), form);
    // Spreadsheets take a file as UTF-8 when it starts with the byte order mark.
    if (localeForm) text = "\xEF\xBB\xBF" + text;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so an export
    // that fails midway leaves an earlier file of that name as it was. A short write stops the
    // chain before commit.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) &&
        file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size()) &&
        file.commit())
        return true;
    session_.Services().Dialogs.Message("Kestrava could not export the figures to " + path.toStdString() + ": " +
                                            file.errorString().toStdString() + ".",
                                        "Kestrava", MessageButtons::Ok, MessageIcon::Warning);
    return false;
}

void TakeoffShell::CopyFigures() {
    session_.Services().Clipboard.SetText(
        FiguresText(session_.Figures().Figures(), session_.FigureUnits(), ClipboardRows(LocaleDecimal())));
}

} // namespace kestrava
