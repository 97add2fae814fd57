/*
 * Opens PDF pages and scans as sheets of the session, keeps their drawings at hand and maintains
 * the recent drawings menu. Open examines the file, asks what it must and passes each page or scan
 * to Show, which puts the drawing in kept_ before the session takes the sheet. The session calls
 * back through SheetShown, and ShowSheetDrawing finds the drawing by path and page or reads the
 * file again. A scan may still be loading by then: readings_ holds that work until it ends or no
 * sheet uses the file. Entries are matched by path text, so paths must stay in the same absolute
 * form.
 */
#include "shell/drawing/DrawingCommands.h"

#include "core/session/Session.h"
#include "platform/Numbers.h"
#include "shell/plan/DrawingLayer.h"
#include "shell/drawing/PageChoiceDialog.h"
#include "shell/drawing/PasswordDialog.h"
#include "shell/plan/PlanWidget.h"
#include "shell/drawing/ScanOpening.h"
#include "shell/drawing/SnapLinesLoader.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>

namespace kestrava {

namespace {

// The texts of opening a drawing, side by side.
const std::string Title = "Open Drawing";
QString NotOpened(const QString& name, const QString& reason) {
    return QStringLiteral("The drawing \"%1\" could not be opened: %2. The drawing and the measurements stay as they "
                          "were.")
        .arg(name, reason);
}
// A resolution above zero is quoted back as implausible; zero or less counts as the file giving
// none.
QString DpiPrompt(const QString& name, double fileDpi) {
    if (fileDpi > 0)
        return QStringLiteral("The scan \"%1\" says it has %2 dots per inch, which cannot be right. Please enter the "
                              "dots per inch it was scanned at:")
            .arg(name, QString::fromStdString(numbers::General(fileDpi)));
    return QStringLiteral("The scan \"%1\" does not say how many dots per inch it was scanned at. Please enter them:")
        .arg(name);
}
} // namespace

QString DrawingCommands::FileFilter() {
    return QStringLiteral("Drawings (*.pdf *.png *.jpg *.jpeg *.tif *.tiff *.bmp);;All files (*)");
}

DrawingCommands::DrawingCommands(Session& session, PlanWidget& plan, QWidget* window, QString recentFile)
    : QObject(window), session_(session), plan_(plan), window_(window), layer_(new DrawingLayer(plan)),
      lines_(new SnapLinesLoader(session, this)),
      recentFile_(std::move(recentFile)) {
    plan_.SetUnderlay(layer_);
    questions_.ChooseFile = [this] {
        return QFileDialog::getOpenFileName(window_, QStringLiteral("Open Drawing"), QString(), FileFilter());
    };
    questions_.ChoosePage = [this](const drawing_file::Probe& probe, const QString& name) {
        return PageChoiceDialog::Ask(probe, name, window_);
    };
    questions_.AskPassword = [this](const QString& name, bool wrongBefore) {
        return PasswordDialog::Ask(name, wrongBefore, window_);
    };
    // The list is read first, since ShowRecent builds the menu from recent_.
    LoadRecent();
    ShowRecent();
    // The session may outlive these commands, or go first (the main window's own members go before its
    // children): the link is by a guarded pointer either way.
    session_.SheetShown = [self = QPointer<DrawingCommands>(this)](const Sheet& sheet) {
        if (self) self->ShowSheetDrawing(sheet);
    };
}

// Points the layer and the snapping lines at the sheet's drawing. A tablet area has none, so both
// are emptied and kept_ is left alone.
void DrawingCommands::ShowSheetDrawing(const Sheet& sheet) {
    if (sheet.IsTabletArea()) {
        layer_->SetSource(nullptr);
        lines_->Show({}, 0, nullptr);
        // Before Start the plan shows nothing again.
        if (!session_.Running()) plan_.Surface().SetBackground(plan_.Surface().Background());
        plan_.update();
        return;
    }
    const DrawingState& d = sheet.Drawing;
    // Path and page both have to match, because the pages of one PDF share a path.
    auto found = std::find_if(kept_.begin(), kept_.end(),
                              [&](const Kept& k) { return k.Path == d.Path && k.Page == d.Page; });
    std::shared_ptr<DrawingSource> source;
    if (found != kept_.end()) {
        source = found->Source;
        // Taken out here and put back in front below, which keeps kept_ in order of last showing.
        // With A, B, C, D kept, showing C gives C, A, B, D; showing a newly read E then gives E,
        // C, A, B, and D is dropped.
        kept_.erase(found);
    } else {
        source = ReadAgain(d);
    }
    // A failed read is not kept, so the file is tried again the next time the sheet is shown;
    // until then the layer has no drawing.
    if (source) {
        kept_.insert(kept_.begin(), {d.Path, d.Page, source});
        if (kept_.size() > KeptDrawings) kept_.pop_back();
    }
    layer_->SetSource(source);
    lines_->Show(d.Path, d.Page, source);
    plan_.update();
}

// Looks without reordering kept_, and a drawing read again here is not added to it, so printing
// many sheets does not push out the ones shown last.
std::shared_ptr<const DrawingSource> DrawingCommands::SourceFor(const Sheet& sheet) {
    if (sheet.IsTabletArea()) return nullptr;
    const DrawingState& d = sheet.Drawing;
    for (const Kept& k : kept_)
        if (k.Path == d.Path && k.Page == d.Page) return k.Source;
    return ReadAgain(d);
}

// Reads a sheet's file anew from its stored state. Each branch leaves either a source or a reason
// in `opened`; without a source the user is told once, at the end, and null is returned while the
// sheet stays.
std::shared_ptr<DrawingSource> DrawingCommands::ReadAgain(const DrawingState& d) {
    const QString path = QString::fromStdString(d.Path);
    bool cancelled = false;
    const drawing_file::Probe probe = ExamineAskingPassword(path, cancelled);
    drawing_file::Opened opened;
    if (cancelled) {
        opened.Reason = QStringLiteral("its password was not given");
    } else if (probe.Ok && probe.Pdf) {
        opened = drawing_file::OpenPage(probe, d.Page);
    } else if (probe.Ok) {
        // Window events are still handled during the read; the flag makes Open return at once if
        // it is called meanwhile.
        opening_ = true;
        ScanOpening read = ReadScanShowingProgress(window_, path, probe);
        opening_ = false;
        // The resolution stored with the sheet is used rather than the file's own, so a value the
        // user once typed is not asked for again.
        if (!read.Scan.Levels.Empty()) opened = drawing_file::OpenScan(std::move(read.Scan), d.Dpi);
        else opened.Reason = read.Scan.Reason;
        if (opened.Source && read.Reading) KeepReading(d.Path, std::move(read.Reading));
    } else {
        opened.Reason = probe.Reason;
    }
    if (!opened.Source)
        session_.Services().Dialogs.Message(
            QStringLiteral("The drawing of this sheet, \"%1\", cannot be shown: %2. Its figures are kept.")
                .arg(QString::fromStdString(d.Name), opened.Reason.isEmpty() ? QStringLiteral("it cannot be read") : opened.Reason)
                .toStdString(),
            "Sheets", MessageButtons::Ok, MessageIcon::Warning);
    return opened.Source;
}

// True means the name was recognised, not that a drawing was opened: cancelling the file dialog
// also gives true.
bool DrawingCommands::Run(const std::string& name) {
    if (name == "MnuOpenDrawing") {
        const QString path = questions_.ChooseFile();
        if (!path.isEmpty()) Open(path);
    } else if (name == "MnuCloseDrawing") {
        Close();
    } else {
        return false;
    }
    return true;
}

void DrawingCommands::Refuse(const QString& path, const QString& reason) {
    session_.Services().Dialogs.Message(NotOpened(QFileInfo(path).fileName(), reason).toStdString(), Title,
                                        MessageButtons::Ok, MessageIcon::Warning);
}

// Nothing is returned on cancel. The file's own figure is offered as the suggestion even when it
// was found implausible, and 300 when the file gives none.
std::optional<double> DrawingCommands::AskDpi(const QString& fileName, double fileDpi) {
    const std::string suggested = fileDpi > 0 ? numbers::General(fileDpi) : "300";
    const auto typed = session_.Services().Dialogs.Input(DpiPrompt(fileName, fileDpi).toStdString(), Title, suggested);
    if (!typed) return std::nullopt;
    return numbers::Read(*typed);
}

// `cancelled` is set to true here but never reset, so the caller must start it at false, and must
// test it before reading the probe as a failure: a cancelled probe still wants its password.
drawing_file::Probe DrawingCommands::ExamineAskingPassword(const QString& path, bool& cancelled) {
    // The absolute path is the key, so a file named by a relative path finds the password it was
    // opened with before.
    const std::string key = QFileInfo(path).absoluteFilePath().toStdString();
    const auto known = passwords_.find(key);
    QString password = known == passwords_.end() ? QString() : known->second;
    drawing_file::Probe probe = drawing_file::Examine(path, password);
    // A password kept from before that no longer opens the file (it was locked anew) is a wrong one too.
    bool wrong = !password.isEmpty();
    // There is no limit on attempts. The loop ends when the file no longer asks for a password,
    // whether it then opened or failed for another reason, or when the user gives none.
    while (probe.WantsPassword) {
        // With no AskPassword set, the question counts as cancelled instead of calling an empty
        // function.
        const std::optional<QString> typed =
            questions_.AskPassword ? questions_.AskPassword(QFileInfo(path).fileName(), wrong) : std::nullopt;
        if (!typed) {
            cancelled = true;
            return probe;
        }
        password = *typed;
        probe = drawing_file::Examine(path, password);
        wrong = true;
    }
    // Stored only after the file opened with it, so a mistyped password is not remembered, and a
    // new one replaces the one that stopped working.
    if (probe.Ok && !password.isEmpty()) passwords_[key] = password;
    return probe;
}

// A cancelled question returns false without a message, as the user already knows; a file that
// cannot be read is refused with its reason. Nothing reaches the session before Show.
bool DrawingCommands::Open(const QString& path, std::optional<int> page) {
    if (opening_) return false;
    const QFileInfo info(path);
    const QString name = info.fileName();
    bool cancelled = false;
    const drawing_file::Probe probe = ExamineAskingPassword(path, cancelled);
    if (cancelled) return false;
    if (!probe.Ok) {
        Refuse(path, probe.Reason);
        return false;
    }
    if (probe.Pdf) {
        // A page asked for that the file does not have is refused, naming it and the pages there are.
        std::vector<int> pages{page.value_or(0)};
        // The chooser appears only when no page was given and there are several; a PDF of one page
        // goes straight to page 0. If the chooser returns 0, 4, 2, three sheets are opened in that
        // order and page 2 is left showing.
        if (!page && probe.PageCount > 1) {
            pages = questions_.ChoosePage(probe, name);
            if (pages.empty()) return false;
        }
        // Computed once for the file and shared by the sheets of all its chosen pages.
        const std::string sha256 = drawing_file::Sha256(path).toStdString();
        bool opened = false;
        // The call stands left of the || so that it runs for each page; the other way round, the
        // first success would skip the rest. One refused page does not stop the others.
        for (int p : pages) opened = OpenPdfPage(path, probe, p, sha256) || opened;
        return opened;
    }
    DrawingState state;
    opening_ = true;
    ScanOpening read = ReadScanShowingProgress(window_, path, probe);
    opening_ = false;
    drawing_file::Scan& scan = read.Scan;
    state.Sha256 = read.Sha256.toStdString();
    if (scan.Cancelled) return false;
    if (scan.Levels.Empty()) {
        Refuse(path, scan.Reason);
        return false;
    }
    double dpi = scan.FileDpi;
    // This has to come before the scan is moved into OpenScan below. If the user cancels, the
    // unfinished reading is destroyed together with `read`.
    if (!scan.DpiPlausible()) {
        const std::optional<double> typed = AskDpi(name, scan.FileDpi);
        if (!typed) return false;
        dpi = *typed;
    }
    drawing_file::Opened opened = drawing_file::OpenScan(std::move(scan), dpi);
    // Taken from what OpenScan settled on, since ReadAgain later reopens the scan with this value.
    state.Dpi = opened.Dpi;
    if (!Show(path, std::move(state), opened)) return false;
    // Kept only once the sheet exists, and under the same absolute path that Show stored in it,
    // which ReadingOver and StopReadingsNotShown compare.
    if (read.Reading) KeepReading(info.absoluteFilePath().toStdString(), std::move(read.Reading));
    return true;
}

void DrawingCommands::KeepReading(const std::string& path, std::unique_ptr<ScanReading> reading) {
    // The guarded pointer turns the callback into nothing if these commands are gone by the time
    // the reading ends.
    reading->OnDone([self = QPointer<DrawingCommands>(this), path](const drawing_file::Scan& scan) {
        if (self) self->ReadingOver(path, scan);
    });
    readings_.push_back({path, std::move(reading)});
}

void DrawingCommands::ReadingOver(const std::string& path, const drawing_file::Scan& scan) {
    readings_.erase(std::remove_if(readings_.begin(), readings_.end(), [&](const Reading& r) { return r.Path == path; }),
                    readings_.end());
    // Levels mean the rest of the scan arrived, so the layer is filled anew. A cancelled reading
    // ends quietly below; only one with neither goes on to be refused.
    if (!scan.Levels.Empty()) layer_->Refill();
    plan_.update();
    if (scan.Cancelled || !scan.Levels.Empty()) return;
    // The rest of the scan could not be read: it is refused as a file that cannot be opened, and the
    // sheet that shows what came of it is closed (its figures only once the user agrees).
    kept_.erase(std::remove_if(kept_.begin(), kept_.end(), [&](const Kept& k) { return k.Path == path; }), kept_.end());
    Refuse(QString::fromStdString(path), scan.Reason);
    // When another sheet is in front, the message is all that happens. The failed drawing has left
    // kept_, so going back to its sheet reads the file again.
    if (session_.Sheets().Current().Drawing.Path != path) return;
    Close();
    // Kept for its figures: it shows no drawing, as a job opened without its drawing does, rather than
    // the part that came, rendered again and again for rows that will never come.
    if (session_.Sheets().Current().Drawing.Path == path) {
        layer_->SetSource(nullptr);
        plan_.update();
    }
}

// Compares each reading with the sheets the session still has, not with the shown one alone, so a
// scan on a sheet in the background goes on loading.
void DrawingCommands::StopReadingsNotShown() {
    const std::vector<Sheet>& sheets = session_.Sheets().Sheets();
    for (auto it = readings_.begin(); it != readings_.end();) {
        const bool shown = std::any_of(sheets.begin(), sheets.end(), [&](const Sheet& s) { return s.Drawing.Path == it->Path; });
        if (shown) {
            ++it;
            continue;
        }
        // Its drawing, partly read, is not kept either: a sheet of the file opened again reads it afresh.
        const std::string path = it->Path;
        kept_.erase(std::remove_if(kept_.begin(), kept_.end(), [&](const Kept& k) { return k.Path == path; }),
                    kept_.end());
        it = readings_.erase(it);
    }
}

// The state gets what is particular to the page; Show adds path, name and size. Dpi is left at its
// default, as ReadAgain uses it for scans alone.
bool DrawingCommands::OpenPdfPage(const QString& path, const drawing_file::Probe& probe, int page,
                                  const std::string& sha256) {
    DrawingState state;
    state.Page = page;
    state.PageCount = probe.PageCount;
    state.Sha256 = sha256;
    return Show(path, std::move(state), drawing_file::OpenPage(probe, page));
}

// The last step for pages and scans alike. The size comes from the opened source, and the file
// enters the recent list only after the session has accepted the sheet.
bool DrawingCommands::Show(const QString& path, DrawingState state, const drawing_file::Opened& opened) {
    if (!opened.Source) {
        Refuse(path, opened.Reason);
        return false;
    }
    const QFileInfo info(path);
    state.Path = info.absoluteFilePath().toStdString();
    state.Name = info.fileName().toStdString();
    state.WidthMm = opened.Source->WidthMm();
    state.HeightMm = opened.Source->HeightMm();

    // Kept first, so that the session's showing of the sheet finds it instead of reading the file again.
    kept_.insert(kept_.begin(), {state.Path, state.Page, opened.Source});
    // The page's own scales (a PDF's viewports) are taken when it first becomes a sheet.
    if (!session_.OpenSheet(std::move(state), opened.Scales)) {
        // A sheet the session turns down must leave no drawing behind; the entry removed is the
        // one put in front above.
        kept_.erase(kept_.begin());
        return false;
    }
    plan_.update();
    Remember(info.absoluteFilePath());
    return true;
}

void DrawingCommands::Close() {
    // The bare tablet area alone is what a job without a drawing is: there is nothing to close.
    if (session_.Sheets().Sheets().size() == 1 && session_.Sheets().Current().IsTabletArea()) return;
    // The user may keep the sheet, so the readings are then checked against the sheets that are
    // really left.
    session_.CloseSheet();
    StopReadingsNotShown();
}

// A file that is missing or cannot be read leaves the list empty. Blank lines and repeats are
// skipped and do not count towards the limit of eight.
void DrawingCommands::LoadRecent() {
    QFile file(recentFile_);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return;
    QTextStream in(&file);
    while (!in.atEnd() && recent_.size() < RecentCount) {
        const QString line = in.readLine().trimmed();
        if (!line.isEmpty() && !recent_.contains(line)) recent_ << line;
    }
}

void DrawingCommands::Remember(const QString& path) {
    // Removing before prepending moves a known path up instead of listing it twice: A, B, C
    // becomes C, A, B when C is opened.
    recent_.removeAll(path);
    recent_.prepend(path);
    while (recent_.size() > RecentCount) recent_.removeLast();
    ShowRecent();
    if (recentFile_.isEmpty()) return;
    QDir().mkpath(QFileInfo(recentFile_).absolutePath());
    QSaveFile file(recentFile_);
    // The list is a convenience: a folder that cannot be written only means it is not kept.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return;
    QTextStream out(&file);
    for (const QString& entry : recent_) out << entry << '\n';
    // The stream has its own buffer, which must reach the file before commit. QSaveFile replaces
    // the old list only at commit, so a failed write leaves the earlier one in place.
    out.flush();
    file.commit();
}

void DrawingCommands::ShowRecent() {
    auto* menu = window_->findChild<QMenu*>(QStringLiteral("MnuRecentDrawings"));
    if (!menu) return;
    for (QAction* action : menu->actions())
        if (action->objectName().startsWith(QStringLiteral("MnuRecentDrawing_"))) delete action;
    session_.Model().SetVisible("MnuRecentNone", recent_.isEmpty());
    for (int i = 0; i < recent_.size(); ++i) {
        // A copy for the action to hold: an index would point at another drawing once the list is
        // reordered.
        const QString path = recent_[i];
        // The number doubles as the access key, and with at most eight entries it stays a single
        // digit.
        auto* action = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
        action->setObjectName(QStringLiteral("MnuRecentDrawing_%1").arg(i + 1));
        action->setToolTip(QDir::toNativeSeparators(path));
        action->setStatusTip(QDir::toNativeSeparators(path));
        connect(action, &QAction::triggered, this, [this, path] { Open(path); });
    }
}

} // namespace kestrava
