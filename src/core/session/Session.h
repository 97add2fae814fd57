#pragma once
#include "calibration/Calibration.h"
#include "calibration/CaptureView.h"
#include "calibration/FitSettings.h"
#include "calibration/TwoPointCapture.h"
#include "core/cutouts/CutoutEdits.h"
#include "core/measuring/CutFill.h"
#include "core/drawing/DrawingDesk.h"
#include "core/drawing/DrawingRegistration.h"
#include "core/uncertainty/CoverageSetting.h"
#include "core/uncertainty/FigurePrecision.h"
#include "core/figures/FigureBook.h"
#include "core/measuring/FigureEdits.h"
#include "core/measuring/VertexEdits.h"
#include "core/figures/FigureTable.h"
#include "core/items/ItemBook.h"
#include "core/items/ItemEdits.h"
#include "core/job/JobFile.h"
#include "core/view/LabelStore.h"
#include "core/measuring/MeasuringLoop.h"
#include "core/view/PlanView.h"
#include "core/geometry/PointList.h"
#include "core/uncertainty/RepeatedTracings.h"
#include "core/measuring/QualityGuard.h"
#include "core/measuring/Results.h"
#include "core/measuring/ShellHooks.h"
#include "core/session/RegionCorners.h"
#include "core/session/UndoJournal.h"
#include "core/snapping/PointerSnap.h"
#include "core/snapping/SnapSettings.h"
#include "core/sheets/SheetBook.h"
#include "core/sheets/SheetTotals.h"
#include "digitiser/DigitiserReader.h"
#include "digitiser/DigitiserState.h"
#include "digitiser/SerialLink.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/DisplayModel.h"
#include "platform/DrawnLines.h"
#include "platform/Listeners.h"
#include "platform/PageViewports.h"
#include "platform/Profile.h"
#include "platform/SerialPort.h"
#include "platform/SettingsRecord.h"
#include "platform/Sound.h"
#include "platform/Surface.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kestrava {

// What Print Screen puts on the page: the plan's frame (and a drawing's whole sheet), or the view.
enum class PrintedArea { Plan, View };

struct SessionServices {
    kestrava::SerialPort& Port;
    kestrava::Surface& Plan;
    kestrava::Dialogs& Dialogs;
    kestrava::Clipboard& Clipboard;
    kestrava::Sound& Sound;
    kestrava::Clock& Clock;
    kestrava::Timers& Timers;
    kestrava::Profile& Profile;
    kestrava::ShellHooks& Hooks;
    kestrava::CaptureView& ScaleDialog;
};

// The whole state of one run of the program, owned by the main window: measuring state, calibration,
// accumulators, cut and fill, labels, the settings record and the display model the windows show.
class Session {
public:
    explicit Session(SessionServices services);
    // Whether a figure's cut-out edges add to its length; its item decides (none: they do not).
    void SetCutoutEdgesCount(std::function<bool(const Figure& figure)> count) {
        cutouts_.EdgesCount = std::move(count);
    }
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The start-up sequence of the main window's load step (settings read from the profile).
    void Load();
    // The first-run dialog is wanted ("ShowInitHelp" exactly "YES").
    bool WantsFirstRunDialog() const { return settings_.ShowInitHelp == "YES"; }

    // Runs a menu command or button by its control name ("MnuAdd", "MnuScale1_8", "CmdPlus",
    // "Command1"). Returns false for names the session does not handle (dialogs of the shell).
    bool Command(const std::string& name);
    // A key pressed on the main window: key code and shift state (0 none, 1 Shift, 4 Alt).
    void KeyDown(int keyCode, int shift);
    // Pointer events over the plan view, in tablet counts.
    // angleLock (Shift held): the segment from the previous point keeps to a multiple of 45 degrees
    // on the sheet, and the press lands on that line.
    // Else, with View > Snap on and a drawing shown, a press moves to the best place of the drawing's own
    // lines within the snap radius (or a corner already traced on the sheet); `raw` (Alt held) takes the
    // point as it is. A move finds that place for the marker (SnapTarget) and is not moved itself.
    void PointerPressed(int buttons, double x, double y, bool angleLock = false, bool raw = false);
    void PointerMoved(int buttons, double x, double y, bool angleLock = false, bool raw = false);
    // The shown sheet's own lines (a PDF page's, read by the shell): snapping uses them until another
    // sheet is shown. Building their index takes a while for a large page: SetSnapLines takes one built
    // elsewhere (on the reading thread), and refuses it (false) when the page read is no longer shown.
    void SetDrawnLines(DrawnLines lines);
    bool SetSnapLines(std::shared_ptr<const SnapIndex> lines, const std::string& path, int page);
    const SnapIndex* SnapLines() const { return snap_.Lines(); }
    // Where the pointer's last move would snap, in counts; none when it would not.
    const std::optional<SnapHit>& SnapTarget() const { return snapTarget_; }
    // View > Snap and View > Snap Settings...
    SnapSettings& Snapping() { return snapSettings_; }
    const SnapSettings& Snapping() const { return snapSettings_; }
    void PointerReleased();
    // The plan view was resized or uncovered and must be drawn again.
    void Repaint();
    // The plan view's size in device-independent pixels; its frame follows.
    void ViewportResized(double width, double height);
    // After a zoom or pan: the frame follows and the plan is drawn again at the new scale.
    void ViewChanged();
    ViewTransform& View() { return plan_.View(); }
    const ViewTransform& View() const { return plan_.View(); }
    // The drawing under the plan: opened, closed, registered by the shell's dialogs; the plan follows.
    DrawingDesk& Drawings() { return desk_; }
    const DrawingDesk& Drawings() const { return desk_; }
    DrawingRegistration& Registration() { return registration_; }
    void DrawingChanged();
    // Enter (or another control key) in the main window's depth box.
    void DepthTyped(const std::string& text);
    // Runs a modal dialog or input box; `dropTopMost` false skips taking the history windows out of
    // the top-most rank (the user-defined scale and slope boxes).
    void ModalGuard(const std::function<void()>& show, bool dropTopMost = true);
    // DlgScale's OK, and its closing by other means.
    bool CaptureOk(const std::string& typed) { return capture_.Ok(typed); }
    void CaptureClosed() { capture_.Abandon(); }
    // The shell toggled a history window from the Window menu (the window itself is shown or hidden
    // by the shell): the check mark and the key follow.
    void HistoryShown(HistoryKind kind, bool visible);
    // The depth dialog's OK (option 0 mm, 1 cm, 2 m, 3 in).
    void DepthDialogOk(int option, const std::string& typed);
    // The figures list: the row selected (0 = none) is highlighted on the plan and is the one Delete
    // Figure removes.
    void SelectFigure(int letter);
    int SelectedFigure() const { return plan_.Highlight(); }
    // A figure picked on the plan: selected as from the list; the status says why when its corners
    // cannot be edited.
    void SelectFigureOnPlan(int letter);
    // Presses on the plan may select and edit figures now: nothing is traced and no wait wants them.
    bool PlanEditsFigures() const;
    // The selected figure's corners, edited with the mouse while nothing is traced: each is false
    // (the status says why) when refused. Ctrl+Z undoes an edit, Redo makes it again.
    std::vector<TabletPoint> SelectedVertices() const;
    bool MoveVertex(std::size_t vertex, TabletPoint to);
    bool InsertVertex(std::size_t after, TabletPoint at);
    bool RemoveVertex(std::size_t vertex);
    // A corner dragged: the plan, the figure's values and the totals follow every step; the drop makes
    // it one edit, one line in each history window and one step of Undo.
    bool DragVertex(std::size_t vertex, TabletPoint to);
    void DropVertex();
    // Ctrl+Y: makes again the last edit, deletion, cut-out or item change Ctrl+Z took back.
    void Redo();
    // The job as a job file holds it (a figure being traced is not part of it), and a job put back
    // in place of the present one: plan, figures, labels, totals, histories and calibration.
    Job CaptureJob() const;
    // The units the figures list, the CSV and the report show values in: those in force.
    TableUnits FigureUnits() const;
    void RestoreJob(const Job& job);
    // The sheets of the job. A drawing opened becomes a sheet of its own (or shows the sheet it is);
    // going to a sheet puts its calibration, drawing, figures and labels in force. False when the sheet
    // cannot be changed now (a figure is being traced: the user is told).
    const SheetBook& Sheets() const { return sheets_; }
    // `stated`: the scales the page states itself (a PDF's viewports), taken when the page first becomes a
    // sheet: one covering the page is the sheet's scale, the others its scale regions.
    bool OpenSheet(DrawingState drawing, const PageScales& stated = {});
    bool ShowSheet(int index);
    // Removes the shown sheet (its figures too, once the user agrees); the last one gone, the job is the
    // bare tablet area again.
    bool CloseSheet();
    // Told whenever another sheet is shown, so that the shell shows its drawing (none for the tablet
    // area) before the plan is drawn.
    std::function<void(const Sheet& sheet)> SheetShown;
    // A scale (or fit) the user put in force on the shown sheet, and how.
    void ScaleChosen(ScaleOrigin origin, const std::string& from = {});
    // `listener` is told after the sheets changed: one opened, shown, closed, or given a scale (the Sheets
    // window and the figures list follow; the figures' own changes are told by Figures()).
    int ListenToSheets(std::function<void()> listener) { return sheetListeners_.Add(std::move(listener)); }
    void UnlistenToSheets(int id) { sheetListeners_.Remove(id); }
    // The Sheet column's names for the figures list, the CSV and the report: none while the job has no
    // drawing.
    FigureSheets FigureSheetNames() const;

    // The job's takeoff items and the current one, which each new figure takes (none: figures are as
    // they always were). Add and Edit refuse an item ItemBook refuses, with its words; a deleted item's
    // figures go back to no item.
    const ItemBook& Items() const { return items_; }
    ItemBook::Outcome AddItem(Item item);
    std::string EditItem(const Item& item);
    bool RemoveItem(int id);
    bool ChooseItem(int id);
    // Ctrl+1 ... Ctrl+9.
    bool PickItem(int number);
    // `listener` is told after the items or the current one changed.
    int ListenToItems(std::function<void()> listener) { return itemListeners_.Add(std::move(listener)); }
    void UnlistenToItems(int id) { itemListeners_.Remove(id); }
    // The Item column's names and heights for the figures list, the CSV and the report: none while the
    // job has no items.
    FigureItems FigureItemNames() const;

    // The view shows the figures' extent, with a little room around it; the whole plan when there are
    // none. A job opened without its drawing is shown so.
    void FitToFigures();
    // Asked before the program ends; false keeps it running (an unsaved job the user wants to keep).
    std::function<bool()> ConfirmEnd;
    // ExitProgram: closes the port, saves the settings, ends the program.
    void Exit();
    // Draws the plan on a printed page: frame, dark grey tablet, black figures with letters, labels.
    // With a drawing the page shows the whole sheet too, or only what the view shows (PrintedArea::View);
    // `underFigures` draws the sheet once the frame is set, before anything else.
    void DrawPrintedPlan(Surface& page, PrintedArea area = PrintedArea::Plan,
                         const std::function<void(const CountRect& frame)>& underFigures = {}) const;

    DisplayModel& Model() { return model_; }
    const DisplayModel& Model() const { return model_; }
    SettingsRecord& Settings() { return settings_; }
    WindowPositions& LoadedPositions() { return positions_; }
    DigitiserState& Digitiser() { return digitiser_; }
    DigitiserReader& Reader() { return reader_; }
    SerialLink& Link() { return link_; }
    // The services the session runs on, for the shell's dialogs that drive engine parts of their own.
    const SessionServices& Services() const { return services_; }
    Calibration& Cal() { return calibration_; }
    const Results& Measurements() const { return results_; }
    const CutFill& Earthworks() const { return cutFill_; }
    const PointList& Points() const { return points_; }
    const LabelStore& Labels() const { return labels_; }
    FigureBook& Figures() { return figures_; }
    const FigureBook& Figures() const { return figures_; }
    bool Running() const { return digitiser_.Running; }
    // How far one point may be off, in counts: the tablet's accuracy, or with the mouse one screen
    // pixel at the current zoom.
    double PointAccuracyCounts() const;
    // The uncertainty of the last finished figure.
    const FigureUncertainty& LastUncertainty() const { return lastUncertainty_; }
    // 1 or 2: how wide every plus-minus is shown.
    int CoverageFactor() const { return coverage_.Factor(); }
    bool Ended() const { return ended_; }

private:
    // Moves (x, y) onto the locked line from the previous point of the figure being traced.
    void LockAngle(double& x, double& y) const;
    // Where a press at (x, y) counts snaps, if anywhere: mouse presses (`tablet` false) while snapping is
    // on and a drawing is shown, tablet presses only when the user asked for them and it is registered.
    std::optional<SnapHit> SnapAt(double x, double y, bool tablet) const;
    void SnapPress(double& x, double& y) const;
    void SnapTabletPress(DigitiserPoint& press) const;
    void ToggleSnap();
    // The stored points' extent with room around it; nothing without points.
    std::optional<CountRect> FiguresExtent() const;
    void AddLabel();
    void OnLabelClick(double x, double y);
    // `use`: the scale worked out goes there instead of into force (a scale region's).
    void CalculateScale(std::function<void(double scale)> use = {});
    void CheckDimension();
    void UserDefinedScale();
    void CalculateSlope();
    void ToggleAutoCopy(const std::string& item);
    void CopyValue(const std::string& item);
    void ToggleBeeps();
    void ToggleLengthMode();
    void ResetAccumulators();
    void RedrawPlan();
    // The plan drawn again after a change of its figures; RedrawPlan once running.
    void ShowPlan();
    void FigureFinished();
    void ShowUncertainty();
    void ToggleCoverage();
    void RepeatLastFigure();
    void RestoreFit(const Job& job);
    void RestoreSheets(const Job& job);
    // The shown sheet as its record would hold it now; put into its record, and a record put in force.
    Sheet ShownSheet() const;
    void ParkSheet();
    void UnparkSheet();
    // A figure is about to begin at this point: false when it has no scale yet (the user is asked for one);
    // true puts the scale of the region holding the point in force for the figure.
    bool MayStartFigure(const TabletPoint& first);
    // The figure is over: the sheet's scale is back in force after a region's.
    void FigureEnded();
    // A point of the plan in the shown sheet's millimetres; none on the tablet area.
    std::optional<FitPoint> SheetMm(const TabletPoint& counts) const;
    // The regions the drawing states, and the status box saying what was taken and what left out.
    void TakeStatedScales(const PageScales& stated);
    // Settings > New Scale Region: two corners on the plan, then the region's scale the usual ways.
    void NewScaleRegion();
    void RegionCornersTaken(const TabletPoint& first, const TabletPoint& second);
    void AddRegion(ScaleRegion region, ScaleOrigin origin, double scale);
    void DeleteScaleRegion();
    // The shown sheet's regions onto the plan.
    void ShowRegions();
    void AskSheetScale();
    void ShowSheetScale();
    // Next Sheet, Previous Sheet and Close Sheet are enabled where there is a sheet to go to or close.
    void ShowSheetMenus();
    bool RepeatTracing(bool outline);
    // Ctrl+Z: the last point of the figure being traced, else the last edit of the finished figures or
    // the items, in the order they were made.
    void Undo();
    // An edit was made: what was taken back can no longer be made again.
    void Did(EditKind kind);
    // False when what the journal names is no longer there to take back (or make again).
    bool UndoOne(EditKind kind);
    bool RedoOne(EditKind kind);
    // The windows and the plan after an edit was taken back or made again.
    void UndoStepShown(EditKind kind);
    // Redo is enabled while there is something to make again.
    void ShowRedo();
    void ClearUndo();
    void CancelFigure();
    void DeleteSelectedFigure();
    // Edit > Add Cut-out to Figure...: the next outline traced is cut out of the selected figure.
    void AddCutout();
    std::optional<std::string> TakeCutout(bool outline, const std::vector<TabletPoint>& points);
    // The cut-outs of the shown sheet's figures, as the plan draws them.
    PlanView::CutoutOutlines ShownCutouts() const;
    // The shown sheet's figures that have an item, in its colour.
    FigurePaints ShownItemPaints() const;
    // An area item's choice: its figures' cut-out edges add to their length.
    bool CutoutEdgesCount(const Figure& figure) const;

    SessionServices services_;
    DisplayModel model_;
    SettingsRecord settings_;
    WindowPositions positions_;
    DigitiserState digitiser_;
    DigitiserReader reader_;
    SerialLink link_;
    Calibration calibration_;
    TwoPointCapture capture_;
    PointList points_;
    FigureBook figures_;
    LabelStore labels_;
    PlanView plan_;
    DrawingDesk desk_;
    DrawingRegistration registration_;
    CutFill cutFill_;
    Results results_;
    FigureEdits edits_;
    CutoutEdits cutouts_;
    VertexEdits vertices_;
    UndoJournal journal_;
    std::vector<int> deleted_;  // the figures Delete Figure took, in order, for Undo to bring back
    std::vector<int> restored_; // the figures Undo brought back, for Redo to delete again
    // Presses set a count's markers: the current item counts.
    bool CountsNow() const;
    int cutoutOf_ = 0; // the figure the next outline is cut out of, 0 = none
    QualityGuard quality_;
    CoverageSetting coverage_{model_};
    MeasuringLoop loop_;
    SheetBook sheets_;
    Listeners sheetListeners_;
    ItemBook items_;
    ItemEdits itemEdits_{items_, figures_};
    Listeners itemListeners_;
    RegionCorners corners_;
    PointerSnap snap_;
    SnapSettings snapSettings_{model_};
    std::optional<SnapHit> snapTarget_;
    // The scale in force before a region's was put in force for the figure being traced.
    std::optional<double> scaleBeforeRegion_;
    bool askingScale_ = false;
    bool jobDrawingPending_ = false; // a job was restored whose drawing the shell opens next
    bool labelWait_ = false;
    int labelOwner_ = 0;
    std::string labelText_;
    bool ended_ = false;
    FitSettings fitSettings_;
    FigureUncertainty lastUncertainty_;
    RepeatedTracings repeats_;
    bool repeatArmed_ = false;
};

} // namespace kestrava
