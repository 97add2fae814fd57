/*
 * Carries out job commands by name: the job command object gets each name first, then the figures
 * list, export, copy and report are tried here. It also installs callbacks that let that object
 * ask for the open drawing when a job is recorded and put it back when one is shown. Export and
 * copy build their text with one shared helper, so both hold the same figures and item totals and
 * differ only in form. The session is shared by all of this and holds a callback into this object,
 * which the destructor takes back.
 */
#include "shell/takeoff/TakeoffShell.h"

#include "core/items/ItemTotals.h"

#include "core/figures/FigureCsv.h"
#include "core/session/Session.h"
#include "platform/AtomicFile.h"
#include "platform/Profile.h"
#include "shell/drawing/DrawingCommands.h"
#include "shell/takeoff/FiguresWindow.h"
#include "shell/takeoff/ShownPath.h"
#include "shell/takeoff/TakeoffReport.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

#include <cmath>

namespace kestrava {

namespace {
// These texts are also how the answer is read: the dialog returns the chosen filter's text, and
// only an exact match with the second one selects the locale form. The two must therefore stay
// different.
const char* const CommaFilter = "CSV, comma separated (*.csv)";
const char* const LocaleFilter = "CSV for spreadsheets of this language and region (*.csv)";

// The registration as the job file holds it: the sheet's paper millimetres to tablet counts.
JsonValue RegistrationJson(const DrawingState& d) {
    // The keys set here are the ones RegistrationFrom, NumberOr and RegistrationPoints look up, so
    // a key renamed on one side alone loses that value on reading.
    JsonValue r = JsonValue::Object();
    r.Set("registered", d.Registered);
    const PlaneTransform& t = d.PaperToCounts;
    JsonValue m = JsonValue::Object();
    m.Set("a", t.A);
    m.Set("b", t.B);
    m.Set("c", t.C);
    m.Set("d", t.D);
    m.Set("tx", t.Tx);
    m.Set("ty", t.Ty);
    r.Set("paperToCounts", m);
    r.Set("rmsMm", d.RegistrationRmsMm);
    r.Set("points", d.RegistrationPoints);
    return r;
}

// The registration of a job's drawing, when the job has one that can be used.
std::optional<PlaneTransform> RegistrationFrom(const JsonValue& r) {
    const JsonValue* registered = r.Find("registered");
    const JsonValue* m = r.Find("paperToCounts");
    // The type is checked before AsBool, so a job with "registered" missing, false or of another
    // type counts as unregistered.
    if (!registered || registered->GetType() != JsonValue::Type::Bool || !registered->AsBool() || !m) return std::nullopt;
    double v[6];
    // The order matters: the values fill the transform by position below, so "tx" and "ty" must
    // stay last.
    const char* keys[] = {"a", "b", "c", "d", "tx", "ty"};
    for (int i = 0; i < 6; ++i) {
        const JsonValue* x = m->Find(keys[i]);
        // One missing, non-numeric or infinite coefficient rejects the whole registration; no part
        // of it is used.
        if (!x || x->GetType() != JsonValue::Type::Number || !std::isfinite(x->AsNumber())) return std::nullopt;
        v[i] = x->AsNumber();
    }
    PlaneTransform t{v[0], v[1], v[2], v[3], v[4], v[5]};
    if (!t.Invertible()) return std::nullopt;
    return t;
}

// A missing key and a value of the wrong type are treated alike: both give `otherwise`.
double NumberOr(const JsonValue& o, const char* key, double otherwise) {
    const JsonValue* v = o.Find(key);
    return v && v->GetType() == JsonValue::Type::Number ? v->AsNumber() : otherwise;
}

// How many points the registration was made from; 0 when the job says nothing that can be a count.
int RegistrationPoints(const JsonValue& r) {
    const double points = NumberOr(r, "points", 0);
    // The range is tested before the cast, because converting a double that int cannot hold is
    // undefined. 4 gives 4, 4.7 gives 4, and -1, 1001 or NaN give 0.
    return points >= 0 && points <= 1000 ? static_cast<int>(points) : 0;
}

// Any decimal sign other than a comma falls back to a point, so the result is one of just two
// characters.
char LocaleDecimal() {
    const QString point = QLocale().decimalPoint();
    return point == QStringLiteral(",") ? ',' : '.';
}
} // namespace

TakeoffShell::TakeoffShell(Session& session, QWidget* mainWindow)
    : session_(session), window_(mainWindow),
      jobs_(std::make_unique<JobCommands>(session, files_, mainWindow)) {
    AskExportPath = [this] {
        QString selected;
        const QString suggested = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                      .filePath(QStringLiteral("figures.csv"));
        const QString path = QFileDialog::getSaveFileName(
            window_, QStringLiteral("Export Figures"), suggested,
            QString::fromUtf8(CommaFilter) + QStringLiteral(";;") + QString::fromUtf8(LocaleFilter), &selected);
        // A cancelled dialog leaves the path empty, which Export takes as the sign to stop.
        return ExportChoice{path, selected == QString::fromUtf8(LocaleFilter)};
    };
    session_.ConfirmEnd = [this] { return jobs_->ConfirmEnd(); };
}

TakeoffShell::~TakeoffShell() {
    // The callback captures `this`, so it must not stay in the session once this object is gone.
    session_.ConfirmEnd = nullptr;
    // The list listens to the session, which goes before the main window's children do.
    delete figures_;
}

void TakeoffShell::UseDrawings(DrawingCommands& drawings) {
    // Only the address is kept, here and in the callback below, so the drawing commands must
    // outlive their use by this object.
    drawings_ = &drawings;
    jobs_->CurrentDrawing = [this](const QString& folder) -> std::optional<JobDrawing> {
        const DrawingState& d = session_.Drawings().State();
        if (!d.Open()) return std::nullopt;
        // The path is stored relative to the job's folder, so the two can move together: for a job
        // in /work/a, /work/plans/p.pdf becomes ../plans/p.pdf.
        return JobDrawing{QDir(folder).relativeFilePath(QString::fromStdString(d.Path)).toStdString(), d.Page,
                          d.Sha256, RegistrationJson(d)};
    };
    jobs_->ShowDrawing = [this, &drawings](const std::optional<JobDrawing>& drawing, const QString& jobPath) {
        if (!drawing) {
            // Closing a drawing shows the whole plan; a job without one is shown by its figures.
            const bool wasOpen = session_.Drawings().State().Open();
            // Whether a drawing was open is read before this call, since afterwards the state
            // could no longer tell.
            drawings.Close();
            if (wasOpen) session_.FitToFigures();
            return;
        }
        // The stored path is resolved against the job file's folder, the reverse of
        // CurrentDrawing; an absolute path is used as it stands.
        const QString file = QFileInfo(jobPath).dir().filePath(QString::fromStdString(drawing->Path));
        // When the drawing does not open, the job's registration is not applied.
        if (!drawings.Open(file, drawing->Page)) return;
        if (const auto t = RegistrationFrom(drawing->Registration))
            session_.Drawings().Register(*t, NumberOr(drawing->Registration, "rmsMm", 0),
                                         RegistrationPoints(drawing->Registration));
        // Reached with or without a usable registration, and after it is applied, so the session
        // is told of the final state.
        session_.DrawingChanged();
    };
}

bool TakeoffShell::Run(const std::string& name) {
    if (jobs_->Run(name)) return true;
    if (name == "MnuFigures") ToggleFigures();
    else if (name == "MnuExportFigures") Export();
    else if (name == "MnuCopyFigures") CopyFigures();
    else if (name == "MnuPrintReport")
        PrintReport(session_, JobName(), window_, ReportDestination, [this](const Sheet& sheet) {
            // Without drawing commands the report gets null, its sign for a sheet whose drawing
            // cannot be had.
            return drawings_ ? drawings_->SourceFor(sheet) : nullptr;
        });
    else return false;
    return true;
}

QString TakeoffShell::JobName() const {
    return jobs_->Path().isEmpty() ? QStringLiteral("(not saved)") : QFileInfo(jobs_->Path()).fileName();
}

FiguresWindow& TakeoffShell::Figures() {
    if (!figures_) {
        figures_ = new FiguresWindow(session_, window_);
        // The menu mark follows the window's own signal rather than the command, so it is also
        // right when the user closes the list directly.
        QObject::connect(figures_, &FiguresWindow::VisibilityChanged, figures_,
                         [this](bool visible) { session_.Model().SetChecked("MnuFigures", visible); });
    }
    return *figures_;
}

void TakeoffShell::HideWindows() {
    // Tests the pointer instead of calling Figures(), which would create the list just to hide it.
    if (figures_) figures_->hide();
}

void TakeoffShell::ToggleFigures() {
    FiguresWindow& figures = Figures();
    if (figures.isVisible()) {
        figures.hide();
        return;
    }
    figures.show();
    figures.raise();
}

void TakeoffShell::Export() {
    ExportChoice choice = AskExportPath();
    if (choice.Path.isEmpty()) return;
    // Only a name without any suffix is completed: "figures" becomes "figures.csv", while
    // "figures.txt" stays.
    if (QFileInfo(choice.Path).suffix().isEmpty()) choice.Path += QStringLiteral(".csv");
    ExportTo(choice.Path, choice.LocaleForm);
}

namespace {

// The figures, and once the job has items, a blank line and the table of item totals.
std::string FiguresAndItemsText(const Session& session, const CsvForm& form) {
    std::string text = FiguresText(session.Figures().Figures(), session.FigureUnits(), form, session.FigureSheetNames(),
                                   session.FigureItemNames());
    if (session.Items().Items().empty()) return text;
    const ItemTable totals = ItemTotalsTable(session.Items().Items(), session.Figures().Figures(), session.FigureUnits(),
                                             session.FigureSheetNames());
    return text + "\r\n" + TableText(totals.Columns, totals.Rows, form);
}

} // namespace

bool TakeoffShell::ExportTo(const QString& path, bool localeForm) {
    const CsvForm form = localeForm ? SpreadsheetCsv(LocaleDecimal()) : Rfc4180Csv;
    std::string text = FiguresAndItemsText(session_, form);
    // Spreadsheets take a file as UTF-8 when it starts with the byte order mark.
    if (localeForm) text = "\xEF\xBB\xBF" + text;
    // As the settings and job files are written: every write checked, the old file kept on failure,
    // and a link never followed to a device or a pipe.
    try {
        // Only ProfileError becomes a message and false; any other exception passes to the caller.
        atomic_file::Replace(path.toStdString(), text);
        return true;
    } catch (const ProfileError& e) {
        session_.Services().Dialogs.Message("Kestrava could not export the figures to " + ShownPath(path).toStdString() + ": " +
                                                e.what() + ".",
                                            "Kestrava", MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
}

void TakeoffShell::CopyFigures() {
    // No byte order mark here: ExportTo adds that itself, outside the shared text.
    session_.Services().Clipboard.SetText(FiguresAndItemsText(session_, ClipboardRows(LocaleDecimal())));
}

} // namespace kestrava
