/*
 * Joins the digitiser, calibration, measuring loop, results and plan into one running session, and
 * turns menu names, keys and pointer events into calls on them. The constructor connects the parts
 * through callbacks, Load then fills them from the stored profile, and Exit saves the settings and
 * ends the program once. Work that needs points from the user, such as a scale, a slope or a
 * label, returns at once and finishes in a callback. Pointer positions may be angle-locked or
 * snapped before the reader gets them. Figures, points, undo records and the plan's highlight
 * describe the same drawing, so a change to one usually has to be carried to the others.
 */
#include "core/session/Session.h"

#include "calibration/ScaleLimits.h"
#include "calibration/ScalePresets.h"
#include "calibration/SlopePresets.h"
#include "core/session/Controls.h"
#include "core/figures/FigureLetters.h"
#include "core/geometry/AngleLock.h"
#include "core/session/StoredSettingsRepair.h"
#include "core/view/ViewCommands.h"
#include "platform/Numbers.h"
#include "platform/SettingsFile.h"

#include <algorithm>
#include <cmath>

namespace kestrava {

namespace {

// "MnuScale1_8" -> 8 when the name belongs to the array, else -1.
int ArrayIndex(const std::string& name, const std::string& array) {
    // The underscore is part of the prefix, so an array whose name merely begins with the same
    // letters does not match.
    const std::string prefix = array + "_";
    // At least one digit must follow the prefix: "MnuScale1_" alone gives -1. The -1 lets Command
    // fall through to its next test.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return -1;
    int index = 0;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return -1;
        // Digits are taken from the left, so for "MnuScale1_12" the index goes from 0 to 1 and
        // then to 12.
        index = index * 10 + (name[i] - '0');
    }
    return index;
}

// Ties a history window to its menu item and to the settings field that remembers it. The field is
// a pointer to member, so Load and HistoryShown can go through one table instead of naming each
// window.
struct HistoryItem {
    HistoryKind Kind;
    const char* MenuItem;
    std::string SettingsRecord::*Key;
};
const HistoryItem HistoryItems[] = {
    {HistoryKind::Length, "MnuLHist", &SettingsRecord::ShowLength},
    {HistoryKind::Area, "MnuAHist", &SettingsRecord::ShowArea},
    {HistoryKind::Volume, "MnuVHist", &SettingsRecord::ShowVolume},
    {HistoryKind::CutFill, "MnuCFHist", &SettingsRecord::ShowCutFill},
    {HistoryKind::Cost, "MnuCostHist", &SettingsRecord::ShowCost},
};

// In tablet counts, like its arguments; callers bring in the resolution or the metres per count to
// get a true length.
double Distance(const TabletPoint& a, const TabletPoint& b) {
    return std::sqrt((a.X - b.X) * (a.X - b.X) + (a.Y - b.Y) * (a.Y - b.Y));
}

} // namespace

// The parts are handed references to one another here. C++ initialises members in the order the
// class declares them, whatever order is written in this list, so moving a declaration can change
// what a constructor finds ready.
Session::Session(SessionServices services)
    : services_(services),
      reader_(digitiser_, settings_.Emulation, services.Port, services.Plan, model_, services.Dialogs, services.Clock,
              services.Timers),
      link_(services.Port, digitiser_, settings_, model_, services.Dialogs, reader_),
      calibration_(settings_, digitiser_, model_, services.Dialogs), capture_(reader_, digitiser_, services.Sound),
      plan_(services.Plan, digitiser_, points_, labels_), desk_(digitiser_, settings_, plan_, model_),
      registration_(reader_, digitiser_, desk_, services.Sound), cutFill_(model_, services.Dialogs, calibration_),
      results_(model_, services.Clipboard, calibration_, cutFill_, plan_, points_),
      edits_(figures_, points_, results_, model_), cutouts_(figures_, results_, model_), vertices_(figures_, points_, results_, model_), quality_(model_, services.Dialogs),
      loop_({digitiser_, reader_, link_, settings_, calibration_, results_, plan_, points_, model_, services.Dialogs,
             services.Sound, services.Hooks},
            [this] { Exit(); }),
      corners_(reader_, digitiser_, services.Plan) {
    // The design state has to be in place first, since Load and the commands later change its
    // check marks and texts.
    DeclareControls(model_);
    results_.SetFigureBook(&figures_);
    loop_.SetQualityGuard(&quality_);
    services_.Port.SetListener(&link_);
    reader_.SetTabletPressFilter([this](DigitiserPoint& press) { SnapTabletPress(press); });
    // These hooks are how the measuring loop reaches the session. They capture this, so they hold
    // good only while the session stays at its address.
    loop_.FigureFinished = [this] { FigureFinished(); };
    loop_.RepeatTracing = [this](bool outline) { return RepeatTracing(outline); };
    loop_.MayStartFigure = [this](const TabletPoint& first) { return MayStartFigure(first); };
    loop_.FigureEnded = [this] { FigureEnded(); };
    loop_.CountsNow = [this] { return CountsNow(); };
    loop_.TakenOtherwise = [this](bool outline, const std::vector<TabletPoint>& points) {
        return TakeCutout(outline, points);
    };
    plan_.SetCutouts([this] { return ShownCutouts(); });
    plan_.SetFigurePaints([this] { return ShownItemPaints(); });
    SetCutoutEdgesCount([this](const Figure& figure) { return CutoutEdgesCount(figure); });
    // A reshaped figure's plus-or-minus follows its new corners.
    vertices_.Uncertainty = [this](const Figure& figure) {
        return ReshapedFigureUncertainty(figure, PointAccuracyCounts());
    };
    // The results are converted before the plus-minus is shown again, because ShowUncertainty
    // reads the current values back from results_.
    calibration_.SetUnitChangeListener([this](double ratio) {
        results_.ChangeUnits(ratio);
        // Tracings in two units would not make one mean.
        repeats_.Clear();
        // Disarmed along with the cleared tracings, so the next figure is not taken as a repeat.
        repeatArmed_ = false;
        // The plus-minus is shown beside the values, in their unit.
        lastUncertainty_ = InOtherUnits(lastUncertainty_, ratio);
        if (!model_.Text("TxtPlusMinus").empty()) ShowUncertainty();
        // The sheets' totals are shown in the units in force.
        sheetListeners_.Tell();
    });
}

// The port comes from outside and may outlive the session, while link_ is destroyed with it.
// Without this the port would keep a pointer to a listener that is gone.
Session::~Session() { services_.Port.SetListener(nullptr); }

// The order matters: settings are read, then repaired, and only then passed on to the digitiser
// and the calibration. The status messages come last so that the steps before them cannot
// overwrite them.
void Session::Load() {
    digitiser_.LastCursor.X = 999;
    digitiser_.CrossSize = 50;
    digitiser_.MouseButton = 0;
    digitiser_.MouseX = 0;
    digitiser_.MouseY = 0;
    services_.Plan.SetPenMode(PenMode::Xor);
    loop_.SetLengthMode(false);
    digitiser_.MeasureStatus = "Inactive";
    calibration_.SetSlope(0, "0\u00b0");
    LoadSettings(services_.Profile, settings_, positions_);
    quality_.Load(services_.Profile);
    coverage_.Load(services_.Profile);
    snapSettings_.Load(services_.Profile);
    // Has to run before any setting is used below. The text it returns is held back until the end
    // of Load.
    const std::string repaired = RepairStoredSettings(settings_);
    // Everything that turns millimetres into counts uses this value, so it is set before the
    // scale, the fit and the plan's frame.
    digitiser_.Resolution = Calibration::ResolutionPerMm(settings_.Resolution, settings_.LpiOrLpmm);
    digitiser_.TabletWidth = settings_.TabletWidth;
    digitiser_.TabletHeight = settings_.TabletHeight;
    calibration_.SetUnits(settings_.Units);
    calibration_.SetScale(settings_.Scale);
    fitSettings_.Load(services_.Profile);
    // The accuracy is kept with the fit settings, so it is copied into the general settings here,
    // and Exit hands it back to fitSettings_ when saving.
    settings_.TabletAccuracy = fitSettings_.TabletAccuracy();
    // Control points win when both kinds are stored. With neither, the plain scale set above stays
    // in force.
    if (!fitSettings_.FitPoints().empty()) calibration_.UseFit(fitSettings_.FitPoints());
    else if (!fitSettings_.FitDistances().empty()) calibration_.UseDistanceFit(fitSettings_.FitDistances());
    // Anything but "NO" counts as shown, so an empty value leaves the item checked.
    for (const auto& h : HistoryItems) model_.SetChecked(h.MenuItem, settings_.*h.Key != "NO");
    calibration_.ApplyStartupDepthAndRate();
    // The job begins as its one sheet, the tablet area at the scale just read.
    sheets_ = SheetBook(settings_.Scale);
    if (settings_.Beeps == "ON") model_.SetChecked("MnuBeeps", true);
    // Pointer positions map to tablet counts from the start, so a label placed before Start stays put.
    plan_.SetFrame();
    // Both messages use TxtStatus, so a save problem reported below takes the place of the repair
    // note.
    if (!repaired.empty()) model_.SetText("TxtStatus", repaired);
    // Said now, before the user changes anything, and again at exit when the save fails.
    if (auto problem = services_.Profile.SaveProblem())
        model_.SetText("TxtStatus", "Settings cannot be saved: " + *problem);
}

// Returns false only for a name that nothing here recognises, so the caller can tell it was not
// handled. The tests run in order and the first match wins; exact names come before the prefix and
// array tests.
bool Session::Command(const std::string& name) {
    // After Exit, commands are swallowed and reported as handled, so a late click cannot start
    // work in a closed session.
    if (ended_) return true;
    if (name == "Command1") loop_.Start();
    else if (name == "CmdPlus" || name == "MnuAdd") results_.AddToAccumulators();
    else if (name == "CmdMinus" || name == "MnuSubtract") results_.SubtractFromAccumulators();
    else if (name == "MnuUndo") Undo();
    else if (name == "MnuRedo") Redo();
    else if (name == "MnuCancelFigure") CancelFigure();
    else if (name == "MnuDeleteFigure") DeleteSelectedFigure();
    else if (name == "MnuAddCutout") AddCutout();
    else if (name == QualityGuard::MenuItem) quality_.Toggle();
    else if (name == CoverageSetting::MenuItem) ToggleCoverage();
    else if (name == SnapSettings::MenuItem) ToggleSnap();
    else if (name == "MnuResetAccum") ResetAccumulators();
    else if (name == "MnuExit") Exit();
    else if (name == "MnuRepeatFigure") RepeatLastFigure();
    else if (name == "MnuLabel") AddLabel();
    else if (name == "MnuCheckDimension") CheckDimension();
    else if (name == "MnuNewScaleRegion") NewScaleRegion();
    else if (name == "MnuDeleteScaleRegion") DeleteScaleRegion();
    else if (name == "MnuTabletReset") link_.ResetTablet();
    else if (name == "MnuBeeps") ToggleBeeps();
    else if (name == "MnuLengthMode") ToggleLengthMode();
    else if (name == "MnuCFStart") cutFill_.Start([this] { loop_.SetLengthMode(false); });
    else if (name == "MnuCFStop") cutFill_.Stop(digitiser_.MeasureStatus);
    else if (name == "MnuClearScreen") RedrawPlan();
    else if (name == "MnuNextSheet" || name == "MnuPreviousSheet") {
        // Stepping back from the first sheet gives -1 and stepping on from the last gives the
        // sheet count; both fail the range test and leave the sheet as it is.
        const int to = sheets_.CurrentIndex() + (name == "MnuNextSheet" ? 1 : -1);
        if (to >= 0 && to < static_cast<int>(sheets_.Sheets().size())) ShowSheet(to);
    }
    else if (RunViewCommand(name, plan_.View())) ViewChanged();
    else if (name.rfind("MnuAutoPaste", 0) == 0) results_.ToggleAutoCopy(name);
    else if (results_.Copy(name)) {
    } else if (int i = ArrayIndex(name, "MnuUnits1"); i >= 0) calibration_.UnitsMenu(i);
    else if (int i = ArrayIndex(name, "MnuScale1"); i >= 0) {
        // The first two items announce the new scale themselves once they have one, as it may come
        // much later or not at all. A preset takes effect at once, so it is announced here.
        if (i == ScaleCalculateItem) CalculateScale();
        else if (i == ScaleUserDefinedItem) UserDefinedScale();
        else {
            calibration_.ScaleMenu(i);
            ScaleChosen(ScaleOrigin::Entered);
        }
    } else if (int i = ArrayIndex(name, "MnuSlope1"); i >= 0) {
        if (i == SlopeCalculateItem) CalculateSlope();
        else if (i == SlopeUserDefinedItem) ModalGuard([this] { calibration_.SlopeMenu(SlopeUserDefinedItem); }, false);
        else calibration_.SlopeMenu(i);
    } else return false;
    return true;
}

// The shift value must match exactly: code 107 adds only with shift 0 and 187 only with shift 1. A
// key held with other modifiers does nothing here.
void Session::KeyDown(int keyCode, int shift) {
    if ((keyCode == 107 && shift == 0) || (keyCode == 187 && shift == 1)) results_.AddToAccumulators();
    else if ((keyCode == 109 || keyCode == 189) && shift == 0) results_.SubtractFromAccumulators();
    else if (keyCode == 8 && shift == 0) {
        // Backspace takes back a point; it never reaches into the finished figures.
        if (loop_.RemoveLastPoint()) RedrawPlan();
    }
    else if (keyCode == 13 && shift == 0) {
        // Enter ends a count.
        if (loop_.EndCount()) RedrawPlan();
    }
    else if ((keyCode == 76 || keyCode == 108) && shift == 0) AddLabel();
    else if ((keyCode == 65 || keyCode == 97) && shift == 0) loop_.ArmArc();
    else if (keyCode == 115 && shift == 4) Exit();
}

// x and y are this method's own copies, which the lock or the snap may alter before the reader
// sees them. A press therefore goes first to the registration, then through one of the two
// corrections, then to the reader.
void Session::PointerPressed(int buttons, double x, double y, bool angleLock, bool raw) {
    // A click on the drawing while registering it belongs to the registration.
    if (registration_.DrawingClicked(x, y)) return;
    // The locked angle decides where a Shift press lands; snapping would take it off its line.
    if (angleLock && !labelWait_) LockAngle(x, y);
    else if (!raw && buttons != 0) SnapPress(x, y);
    // The press has been placed, so the target offered during the last move no longer applies; the
    // next move works out a new one.
    snapTarget_.reset();
    reader_.PointerPressed(buttons, x, y);
    // Comes after the reader has been told of the press, because OnLabelClick at once waits for
    // that same button to be released.
    if (labelWait_) OnLabelClick(x, y);
}

void Session::PointerMoved(int buttons, double x, double y, bool angleLock, bool raw) {
    if (angleLock && !labelWait_) LockAngle(x, y);
    // A move only remembers where a press could snap to; the position passed on is not pulled
    // there. With the angle locked or raw input, no target is kept.
    snapTarget_ = angleLock || raw ? std::nullopt : SnapAt(x, y, false);
    reader_.PointerMoved(buttons, x, y);
}

void Session::LockAngle(double& x, double& y) const {
    // A direction needs a point to start from, so outside a figure being measured the position is
    // left unchanged.
    if (!digitiser_.Running || digitiser_.MeasureStatus != "Measuring") return;
    const TabletPoint from = digitiser_.PreviousPoint;
    // On the drawing's paper when it is registered (it may lie turned on the tablet); else on the
    // sheet's frame, which is the counts themselves.
    const DrawingState& drawing = desk_.State();
    // The way to paper uses the inverse transform, so one that cannot be inverted falls back to
    // the lock in counts.
    if (drawing.Open() && drawing.Registered && drawing.PaperToCounts.Invertible()) {
        const PlaneTransform& t = drawing.PaperToCounts;
        // Both ends are taken to paper, the angle is locked there, and the result is brought back
        // to counts. The locked directions are therefore those of the drawing, not of the tablet.
        const FitPoint a = t.ApplyInverse({from.X, from.Y}), b = t.ApplyInverse({x, y});
        const PlanePoint locked = LockToEighths({a.X, a.Y}, {b.X, b.Y});
        const FitPoint back = t.Apply({locked.X, locked.Y});
        x = back.X;
        y = back.Y;
        return;
    }
    const PlanePoint locked = LockToEighths({from.X, from.Y}, {x, y});
    x = locked.X;
    y = locked.Y;
}

void Session::PointerReleased() { reader_.PointerReleased(); }

void Session::Repaint() {
    // While running, the full redraw is used, with its calls for the history windows and the
    // focus. Before Start only the plan itself is drawn.
    if (digitiser_.Running) RedrawPlan();
    // A drawing shows from the moment it is opened, before Start too.
    else if (desk_.State().Open()) plan_.Redraw();
}

void Session::ViewportResized(double width, double height) {
    // The frame is taken from the view, so the viewport must be set before SetFrame and the
    // repaint must follow both.
    plan_.View().SetViewport(width, height);
    plan_.SetFrame();
    Repaint();
}

void Session::ViewChanged() {
    plan_.SetFrame();
    // Only the plan: the history windows stay where they are while the user zooms. What the old frame
    // showed beside the tablet must not stay there under the new one.
    if (digitiser_.Running || desk_.State().Open()) {
        services_.Plan.Erase();
        plan_.Redraw();
    }
    // Sent even when nothing was drawn, since the view has changed in either case.
    services_.Hooks.PlanViewMoved();
}

void Session::DrawingChanged() {
    // Registered or shown anew, the sheet's regions lie where its drawing lies.
    ShowRegions();
    // A new sheet is shown whole.
    plan_.View().Fit();
    // Fit only alters the view; this call sets the frame from it and draws.
    ViewChanged();
}

void Session::RedrawPlan() {
    // When the plan reports that it drew nothing, the windows and the focus are left alone.
    if (!plan_.Redraw()) return;
    services_.Hooks.ShowHistoryWindows(false);
    services_.Hooks.FocusMainWindow();
}

// Handles at most one thing a call, in this order: a count is ended, a cutout that was asked for
// but not begun is withdrawn, or the figure being traced is dropped.
void Session::CancelFigure() {
    // Escape ends a count with the markers set so far; it drops a figure being traced.
    if (loop_.EndCount()) {
        RedrawPlan();
        return;
    }
    // During tracing the request is left standing here, and only the figure in progress is given
    // up below.
    if (cutoutOf_ != 0 && digitiser_.MeasureStatus != "Measuring") {
        cutoutOf_ = 0;
        model_.SetText("TxtStatus", "Waiting");
    }
    if (loop_.AbandonFigure()) RedrawPlan();
}

void Session::SelectFigure(int letter) {
    const Figure* figure = letter != 0 ? figures_.FindLetter(letter) : nullptr;
    // An unknown letter is treated like 0 and clears the highlight.
    if (!figure) letter = 0;
    // A figure of another sheet is shown on its sheet.
    if (figure && figure->Sheet != 0 && figure->Sheet != sheets_.Current().Id) {
        const int index = sheets_.IndexOf(figure->Sheet);
        // If the figure's sheet cannot be found or shown, the selection stays as it was.
        if (index < 0 || !ShowSheet(index)) return;
    }
    // Tested after the sheet change, so a figure that is already highlighted still brings its own
    // sheet into view.
    if (letter == plan_.Highlight()) return;
    plan_.SetHighlight(letter);
    if (digitiser_.Running) RedrawPlan();
}

void Session::DeleteSelectedFigure() {
    const int letter = plan_.Highlight();
    // When the deletion is refused, neither the undo records nor the highlight are touched.
    if (letter == 0 || !edits_.Delete(letter)) return;
    // A deletion is recorded in two places, its kind through Did and its letter at the end of
    // deleted_, so the two have to be kept in step.
    Did(EditKind::Deletion);
    deleted_.push_back(letter);
    plan_.SetHighlight(0);
    ShowPlan();
}

void Session::DepthTyped(const std::string& text) { calibration_.DepthTyped(text); }

void Session::DepthDialogOk(int option, const std::string& typed) {
    if (calibration_.DepthDialogOk(option, typed)) services_.Hooks.HideHistoryWindow(HistoryKind::Volume);
}

// show runs to its end before this returns, which is why callers may let it write to their local
// variables by reference.
void Session::ModalGuard(const std::function<void()>& show, bool dropTopMost) {
    if (dropTopMost) services_.Hooks.DropHistoryTopMost();
    // The plan view repaints from its retained image, so nothing needs switching around the dialog.
    show();
}

// Keeps the check mark and the stored "YES" or "NO" together; Load reads the same field to restore
// the mark at the next start.
void Session::HistoryShown(HistoryKind kind, bool visible) {
    for (const auto& h : HistoryItems) {
        if (h.Kind != kind) continue;
        model_.SetChecked(h.MenuItem, visible);
        settings_.*h.Key = visible ? "YES" : "NO";
    }
}

void Session::ToggleBeeps() {
    // Anything other than "ON" counts as off, so the first toggle from an empty value turns the
    // beeps on.
    settings_.Beeps = settings_.Beeps == "ON" ? "OFF" : "ON";
    model_.SetChecked("MnuBeeps", settings_.Beeps == "ON");
}

// The menu's check mark is what tells the present mode, so it must follow every change of mode.
void Session::ToggleLengthMode() { loop_.SetLengthMode(!model_.Checked("MnuLengthMode")); }

void Session::ResetAccumulators() {
    if (services_.Dialogs.Message("This clears all stored measurements. Do you wish to continue?",
                                  "Reset Accumulators", MessageButtons::YesNo) != MessageResult::Yes)
        return;
    results_.Reset();
    calibration_.SetUnits(settings_.Units);
    points_.Clear();
    figures_.Clear();
    // The undo records refer to the points and figures just cleared. The pending cutout and the
    // highlight go for the same reason, and all of it must be gone before the redraw.
    ClearUndo();
    cutoutOf_ = 0;
    plan_.SetHighlight(0);
    plan_.SetFiguresExtent(std::nullopt);
    labels_.Clear();
    RedrawPlan();
}

void Session::AddLabel() {
    // One label at a time: a second request would push another owner and lose the number of the
    // first.
    if (labelWait_) return;
    model_.SetText("TxtStatus", "Adding Label");
    std::optional<std::string> text;
    ModalGuard([&] {
        text = services_.Dialogs.Input("Please enter the label to be added, press <Enter> (or the 'OK' button) then "
                                       "click on the position for the label.",
                                       "Add Label", "", 26);
    });
    services_.Hooks.FocusMainWindow();
    // A cancelled dialog gives no value and an empty entry gives an empty string; both end here,
    // before the input is taken over.
    if (!text || text->empty()) return;
    labelText_ = *text;
    digitiser_.MouseButton = 0;
    // From here the label waits for a click. The next PointerPressed passes its position to
    // OnLabelClick, which gives the input back after the button is released.
    labelWait_ = true;
    // The click belongs to the label: the measuring loop beneath must not take it as a point.
    labelOwner_ = reader_.PushOwner();
}

void Session::OnLabelClick(double x, double y) {
    // Cleared first, so a second press before the release does not place the label again.
    labelWait_ = false;
    plan_.DrawLabelAt(labelText_, x, y);
    if (!labels_.Add(static_cast<float>(x), static_cast<float>(y), labelText_))
        services_.Dialogs.Message("Sorry, The maximum number of labels has been exceeded.");
    // The input is given back only on release; sooner, the measuring loop beneath could see the
    // rest of this click.
    reader_.WaitForRelease([this] {
        // The member is zeroed before PopOwner, so whatever goes on from that call already finds
        // no label owner.
        int owner = labelOwner_;
        labelOwner_ = 0;
        digitiser_.MouseButton = 0;
        model_.SetText("TxtStatus", "");
        reader_.PopOwner(owner);
    });
}

// With an empty use the result becomes the sheet's scale; otherwise it is only handed to use. Like
// the dimension check, it returns once the capture has begun and finishes in a callback.
void Session::CalculateScale(std::function<void(double scale)> use) {
    // A scale worked out for something else (a scale region) leaves the sheet's scale and its menu alone.
    if (!use) calibration_.MarkScaleCalculated(true);
    if (!digitiser_.Running) {
        services_.Dialogs.Message("You must start communications with the digitiser before calculating the scale",
                                  "START not pressed");
        return;
    }
    if (capture_.Active()) return;
    services_.Hooks.SetWindowBackground(colours::White);
    CaptureTexts texts{"Calculate Scale",
                       "Calculates the scale of a drawing from two digitised points a known distance apart.",
                       "1) Using the digitiser, set a point at one end of a known distance (such as a building or a "
                       "fence).",
                       "2) Now set a second point a known distance from the first.",
                       "3) Please enter the distance (in ",
                       ") between these two points then press <Enter> (or click on OK)."};
    // The callback runs after this method has returned, so it keeps its own copy of use instead of
    // a reference.
    capture_.Begin(
        services_.ScaleDialog, texts, [this] { return model_.Text("TxtUnits"); },
        [this, use](const CaptureResult& r) {
            services_.Hooks.SetWindowBackground(colours::WindowGrey);
            const double d = Distance(r.First, r.Second);
            if (d == 0) {
                services_.Dialogs.Message("The two points are at the same place, so no scale can be worked out from "
                                          "them. The scale stays as it was.",
                                          "Calculate Scale");
            } else {
                // This is the true length that one millimetre of paper stands for, in the units in
                // force: 10 m over 1000 counts at 10 counts per mm gives 0.1.
                const double t = r.Value / d * digitiser_.Resolution;
                // Goes to metres and then to a ratio: 0.1 m per mm times 1000 gives 1:100. With
                // feet, the division by units per metre takes the unit out again.
                const double scale = t * 1000 / calibration_.UnitsPerMetre();
                if (UsableScale(scale) && use) {
                    // Neither the fit nor the sheet's scale is touched on this path.
                    use(scale);
                } else if (UsableScale(scale)) {
                    // The fit has to be left for a plain scale to take over. ScaleChosen follows
                    // when the calibration is complete.
                    calibration_.LeaveFit();
                    calibration_.SetScale(scale);
                    calibration_.MarkScaleCalculated(false);
                    ScaleChosen(ScaleOrigin::TwoPoints);
                } else {
                    // A scale outside the usable range changes nothing in force; the user is told
                    // why.
                    services_.Dialogs.Message(ScaleRefusal(scale, "The calculated scale"), "Calculate Scale",
                                              MessageButtons::Ok, MessageIcon::Warning);
                }
            }
            RedrawPlan();
        },
        [this] {
            services_.Hooks.SetWindowBackground(colours::WindowGrey);
            RedrawPlan();
        });
}

void Session::UserDefinedScale() {
    bool set = false;
    ModalGuard([&] { set = calibration_.UserDefinedScale(); }, false);
    // A cancelled or refused entry leaves set false, so nothing is announced as a new scale.
    if (set) ScaleChosen(ScaleOrigin::Entered);
}

void Session::CalculateSlope() {
    calibration_.CheckSlopeItem(SlopeCalculateItem);
    if (!digitiser_.Running) {
        services_.Dialogs.Message("You must start communications with the digitiser before calculating the slope",
                                  "START not pressed");
        return;
    }
    if (capture_.Active()) return;
    services_.Hooks.SetWindowBackground(colours::White);
    CaptureTexts texts{"Calculate Slope",
                       "Calculates the slope between two points on a drawing a known height apart.",
                       "1) Set a point at a known height.",
                       "2) Now set a second point at a different known height.",
                       "3) Now type in the height difference (in ",
                       ") between the points and press <Enter> (or click OK)."};
    capture_.Begin(
        services_.ScaleDialog, texts, [this] { return model_.Text("TxtUnits"); },
        [this](const CaptureResult& r) {
            services_.Hooks.SetWindowBackground(colours::WindowGrey);
            const double apart = Distance(r.First, r.Second);
            // Counts become metres and then the units in force, the units in which the height is
            // typed, so the ratio of the two has no unit.
            const double run = apart * calibration_.MetresPerCount() * calibration_.UnitsPerMetre();
            // Only points at one place are the points' fault; the scale is always usable.
            if (apart == 0) {
                services_.Dialogs.Message("The two points are at the same place, so no slope can be worked out from "
                                          "them. The slope stays as it was.",
                                          "Calculate Slope");
            } else {
                // The slope is passed on in radians: a height of 1 over a run of 10 gives
                // atan(0.1), about 0.0997, or 5.7 degrees.
                calibration_.SetCalculatedSlope(std::atan(r.Value / run));
            }
            RedrawPlan();
        },
        [this] {
            services_.Hooks.SetWindowBackground(colours::WindowGrey);
            RedrawPlan();
        });
}

// Can be reached from the menu, the keyboard and the measuring loop, so the first call that is
// confirmed does the work and later ones return at once.
void Session::Exit() {
    if (ended_) return;
    // Asked before anything is changed, so a refusal leaves the session running as it was.
    if (ConfirmEnd && !ConfirmEnd()) return;
    // Set ahead of the steps below, so that a call coming back in from one of them, such as a hook
    // or a message, does not end the session twice.
    ended_ = true;
    if (services_.Port.PortOpen() && settings_.Emulation != "Format7") services_.Port.SetPortOpen(false);
    digitiser_.Running = false;
    // Drops the pending read, so no further point reaches the loop while the session closes.
    reader_.Cancel();
    services_.Hooks.HideMainWindow();
    positions_ = services_.Hooks.CurrentPositions();
    // All the saves share one try: the first to fail skips those after it. Only ProfileError is
    // caught, and the program still ends afterwards.
    try {
        quality_.Save(services_.Profile);
        coverage_.Save(services_.Profile);
        snapSettings_.Save(services_.Profile);
        fitSettings_.Save(services_.Profile, settings_.TabletAccuracy, calibration_.FitPoints(),
                          calibration_.FitDistancePairs());
        SaveSettings(services_.Profile, settings_, positions_);
    } catch (const ProfileError& e) {
        // The run ends anyway, but the user must know that its changes are not kept.
        services_.Dialogs.Message("Kestrava could not save its settings to " + e.Path + ": " + e.what() +
                                      "\r\nThe settings changed during this session are lost.",
                                  "Kestrava", MessageButtons::Ok, MessageIcon::Warning);
    }
    services_.Hooks.EndProgram();
}

// How far a single point may be out, in counts. With the mouse it is one screen pixel and so
// changes with the zoom; with a tablet it is the accuracy in millimetres times the resolution, so
// 0.25 mm at 10 counts per mm gives 2.5.
double Session::PointAccuracyCounts() const {
    if (settings_.Emulation == "Format7" && plan_.View().HasViewport()) return plan_.View().CountsPerPixel();
    return settings_.TabletAccuracy * digitiser_.Resolution;
}

void Session::FigureFinished() {
    Figure* last = figures_.Last();
    // A count is exact: it has no plus-minus.
    const bool count = last && last->Kind == FigureKind::Count;
    // Worked out from the points just traced and the calibration in force, so it has to happen
    // before either changes.
    lastUncertainty_ = count ? FigureUncertainty{} : FigureUncertaintyOf(LastTracedFigure(points_), PointAccuracyCounts(),
                                                                         calibration_);
    if (last) {
        // The figure is stamped with the sheet and item current now; changing them later does not
        // move figures already finished.
        last->Uncertainty = lastUncertainty_;
        last->Sheet = sheets_.Current().Id;
        last->Item = items_.Current();
        // Shown in its item's colour at once; the next repaint draws it under its black line.
        if (const Item* item = items_.ById(last->Item)) {
            // The area is filled only for an outline under an area item; a line, or an outline
            // under another kind of item, gets no fill.
            const FigurePaints paint{{&last->Points, item->Colour,
                                      item->Kind == ItemKind::Area && last->Kind == FigureKind::Outline, count}};
            PlanView::DrawItemFills(plan_.Target(), paint);
            PlanView::DrawItemLines(plan_.Target(), paint, plan_.MarkerSize());
            plan_.Target().Refresh();
        }
    }
    // The figure was altered through a pointer, which the book cannot notice by itself, so it has
    // to be told.
    figures_.LastChanged();
    // Earlier tracings belong to the figure before this one and must not enter a mean with it.
    repeats_.Clear();
    if (!count) ShowUncertainty();
    else {
        // Left empty on purpose: the unit listener and ToggleCoverage take an empty box to mean
        // there is no plus-minus to refresh.
        model_.SetText("TxtPlusMinus", "");
        model_.SetText("TipPlusMinus", "");
    }
}

void Session::ShowUncertainty() {
    // The unit's name must be one FindUnit knows, since the row is used without a further test.
    const UnitRow* unit = FindUnit(calibration_.UnitName());
    // An uncertainty without an area marks a line: area and volume are then given as 0 and the
    // length's plus-minus is shown instead.
    const FigureValues values{results_.CurrentLength(), lastUncertainty_.Area ? results_.CurrentArea() : 0,
                              lastUncertainty_.Area ? results_.CurrentVolume() : 0, results_.CurrentDerived()};
    std::string shown = lastUncertainty_.Area
                            ? PlusMinusText(*lastUncertainty_.Area, values.Area, unit->AreaHeader, coverage_.Factor())
                            : PlusMinusText(lastUncertainty_.Length, values.Length, unit->LengthHeader,
                                            coverage_.Factor());
    if (lastUncertainty_.Tracings > 1) shown += ", " + std::to_string(lastUncertainty_.Tracings) + " tracings";
    model_.SetText("TxtPlusMinus", shown);
    const bool mouse = settings_.Emulation == "Format7" && plan_.View().HasViewport();
    // Back from counts to millimetres for the tooltip: 2.5 counts at 10 counts per mm is shown as
    // 0.25 mm.
    const double mm = PointAccuracyCounts() / digitiser_.Resolution;
    const std::string source = (mouse ? "one screen pixel (" : "the tablet's accuracy (") +
                               numbers::General(numbers::RoundedToDigits(mm, 2)) + " mm) and " +
                               (calibration_.ActiveFit() ? "the control-point fit" : "the scale");
    model_.SetText("TipPlusMinus", PlusMinusDetails(lastUncertainty_, values, *unit, source, coverage_.Factor()));
}

void Session::ToggleCoverage() {
    coverage_.Toggle();
    // The box and its tooltip follow at once, unless the box asks for a tracing.
    if (!repeatArmed_ && !model_.Text("TxtPlusMinus").empty()) ShowUncertainty();
}

void Session::RepeatLastFigure() {
    const Figure* last = figures_.Last();
    const std::string title = "Repeat Last Figure";
    std::string refusal;
    // The first reason that applies is the one reported. The test for a missing figure must stay
    // first, because the ones after it read from last.
    if (!digitiser_.Running || !last) refusal = "There is no finished figure to trace again.";
    else if (last->Kind == FigureKind::Count) refusal = "A count is not traced again; add markers with a new count.";
    else if (!(results_.LastMeasurement().Length > 0.001))
        refusal = "Figure " + FigureName(last->Letter) +
                  " has been added to or subtracted from the accumulators already; repeat a figure before you "
                  "add it, so that its mean is counted once.";
    else if (cutFill_.State() != 0) refusal = "Figures of cut and fill cannot be traced again.";
    else if (digitiser_.MeasureStatus != "Waiting") refusal = "Finish the figure being traced first.";
    if (!refusal.empty()) {
        services_.Dialogs.Message(refusal, title);
        return;
    }
    // The measurement already held goes in with the figure's letter and kind, so that
    // RepeatTracing can check the next tracing against them.
    repeats_.Begin(last->Letter, last->Kind == FigureKind::Outline, results_.LastMeasurement());
    repeatArmed_ = true;
    model_.SetText("TxtPlusMinus", "Trace " + FigureName(last->Letter) + " again");
}

// Returns true when the tracing was used up as a repeat, also when it was turned down, and false
// when it should count as a figure of its own.
bool Session::RepeatTracing(bool outline) {
    if (!repeatArmed_) return false;
    // Disarmed before any check, so each command covers exactly one tracing, whatever comes of it.
    repeatArmed_ = false;
    Figure* figure = figures_.Last();
    if (!figure || !repeats_.Of(figure->Letter)) return false;
    const double u = calibration_.UnitsPerMetre();
    Measurement tracing{loop_.RunningLength() * u, 0, 0, 0};
    if (outline) {
        // The running area is in square metres, hence the factor twice. Its sign depends on the
        // direction of tracing, so it is dropped before the slope is applied.
        tracing.Area = std::fabs(loop_.RunningArea() * u * u) * calibration_.SlopeFactor();
        tracing.Volume = tracing.Area * calibration_.Depth() * u;
    }
    const std::string& per = calibration_.RatePer();
    // The rate applies to one quantity only. A line with a rate per area or volume has neither, so
    // its derived value stays 0.
    if (per == "Length") tracing.Derived = tracing.Length * calibration_.Rate();
    else if (outline && per == "Area") tracing.Derived = tracing.Area * calibration_.Rate();
    else if (outline && per == "Volume") tracing.Derived = tracing.Volume * calibration_.Rate();
    // A tracing of the other kind, or an outline with next to no area, would spoil the mean. It is
    // refused and the figure keeps its values.
    if (outline != repeats_.Outline() || (outline && !(tracing.Area > 0.001))) {
        services_.Dialogs.Message("That was not " + std::string(repeats_.Outline() ? "an outline" : "a line") +
                                      " like figure " + FigureName(figure->Letter) + ", so it is not counted as "
                                      "another tracing of it.",
                                  "Repeat Last Figure");
        // The box still asks for another tracing at this point, so the plus-minus that was there
        // is put back.
        ShowUncertainty();
        return true;
    }
    repeats_.Add(tracing);
    const Measurement mean = repeats_.Mean();
    // Works on a copy of the whole state and changes only the current and last values, so the
    // accumulators come back from Restore as they were.
    Results::State state = results_.Saved();
    state.CurrentLength = mean.Length;
    if (outline) state.CurrentArea = mean.Area, state.CurrentVolume = mean.Volume;
    // A later add or subtract is to use the mean, not the first tracing.
    state.Last = mean;
    results_.Restore(state);
    model_.SetText("TxtLength", numbers::Fixed1(mean.Length));
    if (outline) {
        model_.SetText("TxtArea", numbers::Fixed1(mean.Area));
        model_.SetText("TxtVolume", numbers::Fixed1(mean.Volume));
    } else {
        model_.SetText("TxtArea", "n/a");
        model_.SetText("TxtVolume", "n/a");
    }
    // Only a figure that already had a derived value gets a new one, both here on the display and
    // in the figure below.
    if (figure->Derived) model_.SetText("TxtCost", outline ? numbers::Fixed2(mean.Derived) : numbers::General(mean.Derived));
    figure->Length = mean.Length;
    if (outline) figure->Area = mean.Area, figure->Volume = mean.Volume;
    if (figure->Derived) figure->Derived = mean.Derived;
    // The fit's share and the resolution's least from this tracing, the figure as traced again.
    const TracedFigure traced = LastTracedFigure(points_);
    const bool mouse = settings_.Emulation == "Format7" && plan_.View().HasViewport();
    // The smallest step the input can tell apart: one pixel in counts with the mouse, one count
    // with a tablet.
    const double step = mouse ? plan_.View().CountsPerPixel() : 1;
    // Needs the new tracing already added to repeats_, and the points of that tracing still the
    // last in points_.
    lastUncertainty_ = repeats_.Uncertainty(FitShareOf(traced, PointAccuracyCounts(), calibration_),
                                            PointShareOf(traced, ResolutionUncertainty(step), calibration_));
    figure->Uncertainty = lastUncertainty_;
    figures_.LastChanged();
    ShowUncertainty();
    return true;
}

// Draws on the page given, in tablet counts, and leaves the screen's plan alone. What is drawn
// later lies on top, so the order of the calls decides what covers what.
void Session::DrawPrintedPlan(Surface& page, PrintedArea area,
                              const std::function<void(const CountRect& frame)>& underFigures) const {
    const double r = digitiser_.Resolution;
    const double w = digitiser_.TabletWidth, h = digitiser_.TabletHeight;
    // The margins are in millimetres, turned into counts by r. On a tablet 300 mm wide at 10
    // counts per mm the frame runs from -350 to 3100. Top is the larger y, so y grows upwards.
    CountRect frame{-35 * r, 1.15 * h * r, (w + 10) * r, -30 * r};
    // Widens the frame until the whole drawing sheet fits, even where it reaches past the tablet.
    if (const auto sheet = desk_.Extent()) frame = United(frame, *sheet);
    // Printing the view replaces the frame entirely, so the widening above counts only for the
    // other choices.
    if (area == PrintedArea::View) frame = plan_.View().Visible();
    page.SetFrame(frame.Left, frame.Top, frame.Right, frame.Bottom);
    // Called once the frame is set, so it can draw in counts, and before any line, so its drawing
    // stays beneath the figures.
    if (underFigures) underFigures(frame);
    // The tablet's edge in dark grey on white paper: filled in that grey, as the screen's white area
    // would be, the black figures could hardly be told from it.
    const double x[] = {0, w * r, w * r, 0, 0}, y[] = {0, 0, h * r, h * r, 0};
    for (int i = 0; i < 4; ++i) page.Line(x[i], y[i], x[i + 1], y[i + 1], colours::PrintGrey);
    // Sizes are multiplied by r, so they stay the same in millimetres whatever the resolution.
    PlanView::DrawFigures(page, points_, colours::Black, 3 * r);
    PlanView::DrawCutouts(page, ShownCutouts(), 2 * r);
    for (const auto& label : labels_.Labels()) page.Text(label.X, label.Y, label.Text, colours::Blue);
}

} // namespace kestrava
