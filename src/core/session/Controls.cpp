/*
 * Builds the main menu as a tree of items and declares its entries, together with the boxes of the
 * window strips and history windows, in the display model with their starting text, colour and
 * state. BuildMenu puts the tree together from small helpers, MainMenu keeps the one copy of it,
 * and DeclareControls declares the boxes first and then walks the tree. Names tie it all together:
 * other code reaches a box or item by the name given here, as VertexEdits does when it appends to
 * TxtLHist, so a name must change in both places and must not be used twice.
 */
#include "core/session/Controls.h"

#include "calibration/UnitTable.h"
#include "calibration/ScalePresets.h"
#include "calibration/SlopePresets.h"

namespace kestrava {

// ArrayItem("MnuScale1", 3) gives "MnuScale1_3". The menus below count from 0 in the order of
// their preset tables, so the number at the end leads back to the table entry.
std::string ArrayItem(const std::string& array, int index) { return array + "_" + std::to_string(index); }

namespace {

MenuItem Item(std::string name, std::string caption, int topic = 0) {
    MenuItem m;
    m.Name = std::move(name);
    m.Caption = std::move(caption);
    m.HelpTopic = topic;
    return m;
}

// A separator has no caption but still needs a name, because DeclareMenu declares it like any
// other entry.
MenuItem Separator(std::string name) {
    MenuItem m;
    m.Name = std::move(name);
    return m;
}

// The entries are taken by value, so a later change to the caller's list does not reach the menu.
MenuItem Sub(std::string name, std::string caption, int topic, std::vector<MenuItem> items) {
    MenuItem m = Item(std::move(name), std::move(caption), topic);
    m.Items = std::move(items);
    return m;
}

// Takes and returns an item by value, so that an entry can be disabled in the middle of a braced
// list without a variable of its own.
MenuItem Disabled(MenuItem m) {
    m.Enabled = false;
    return m;
}

// Entries that need a shortcut, a check mark or a disabled state are prepared as variables first,
// since Item sets none of these. They are copied into the lists, so each must be complete before
// it is added.
std::vector<MenuItem> BuildMenu() {
    // Results::Copy picks what to copy by these control names, so renaming an item here alone
    // would cut it off from its action.
    std::vector<MenuItem> copy{
        Item("MnuPasteL", "Copy &Length", 16),        Item("MnuPasteA", "Copy &Area", 16),
        Item("MnuPasteV", "Copy &Volume", 16),        Item("MnuPasteCF", "Copy Cut and Fill Total", 16),
        Item("MnuPasteC", "Copy &Derived", 16),       Separator("mnuhyphen1"),
        Item("MnuPasteAllL", "Copy Length History", 16), Item("MnuPasteAllA", "Copy Area History", 16),
        Item("MnuPasteAllV", "Copy Volume History", 16), Item("MnuPasteAllCF", "Copy Cut and Fill History", 16),
        Item("MnuPasteAllCost", "Copy Derived History", 16), Item("MnuCopyFigures", "Copy &Figures", 16)};
    // Separator sets no help topic, so the one in this list is given the topic of its neighbours
    // afterwards.
    for (auto& m : copy)
        if (m.IsSeparator()) m.HelpTopic = 16;
    // Unlike the Copy Data list, this one has no entry for cut and fill. None is checked here,
    // which agrees with the rule that at most one may be.
    std::vector<MenuItem> autoCopy{Item("MnuAutoPasteL", "AutoCopy &Lengths", 16),
                                   Item("MnuAutoPasteA", "AutoCopy &Areas", 16),
                                   Item("MnuAutoPasteV", "AutoCopy &Volumes", 16),
                                   Item("MnuAutoPasteC", "AutoCopy &Derived", 16)};

    // One item for each preset, so a longer table makes a longer menu. Inserting a preset in the
    // middle shifts the numbers of the items after it.
    std::vector<MenuItem> scale;
    for (int i = 0; i < static_cast<int>(ScalePresets.size()); ++i)
        scale.push_back(Item(ArrayItem("MnuScale1", i), ScalePresets[i].Caption, 7));
    // The ampersand in front makes the first letter of the unit's name its access key.
    std::vector<MenuItem> units;
    for (int i = 0; i < static_cast<int>(UnitMenuNames.size()); ++i)
        units.push_back(Item(ArrayItem("MnuUnits1", i), std::string("&") + UnitMenuNames[i], 6));
    std::vector<MenuItem> slope;
    for (int i = 0; i < static_cast<int>(SlopePresets.size()); ++i)
        slope.push_back(Item(ArrayItem("MnuSlope1", i), SlopePresets[i].Caption, 8));
    // The third preset starts checked. This goes by position: the table must have at least three
    // entries, and reordering it moves the check mark to another slope.
    slope[2].Checked = true;

    MenuItem add = Item("MnuAdd", "&Add to Accumulators", 11);
    add.Shortcut = "Ctrl+A";
    MenuItem subtract = Item("MnuSubtract", "&Subtract From Accumulators", 11);
    subtract.Shortcut = "Ctrl+S";
    MenuItem undo = Item("MnuUndo", "&Undo");
    undo.Shortcut = "Ctrl+Z";
    // Makes again what Undo took back of the figures and items; nothing to make again at first.
    MenuItem redo = Item("MnuRedo", "&Redo");
    redo.Shortcut = "Ctrl+Y";
    redo.Enabled = false;
    MenuItem cancel = Item("MnuCancelFigure", "Ca&ncel Figure");
    cancel.Shortcut = "Esc";
    MenuItem deleteFigure = Item("MnuDeleteFigure", "&Delete Figure");
    deleteFigure.Shortcut = "Del";
    MenuItem reset = Item("MnuTabletReset", "&Reset Tablet");
    reset.Enabled = false;
    MenuItem stop = Item("MnuCFStop", "St&op Cut and Fill", 5);
    // There is nothing to stop until a cut and fill has been started.
    stop.Enabled = false;
    std::vector<MenuItem> windows{Item("MnuLHist", "&Lengths", 10), Item("MnuAHist", "&Areas", 10),
                                  Item("MnuVHist", "&Volumes", 10), Item("MnuCFHist", "C&ut and Fill", 10),
                                  Item("MnuCostHist", "&Derived", 10)};
    // Runs while the list holds just the five history windows, so those start checked and the
    // entries added below do not. ShellHooks::ShowHistoryWindows shows the checked windows and
    // hides the others, so moving this loop further down would also check Figures, Redraw and the
    // rest.
    for (auto& w : windows) w.Checked = true;
    windows.push_back(Item("MnuFigures", "&Figures"));
    windows.push_back(Separator("MnuHyphen3"));
    windows.push_back(Item("MnuClearScreen", "&Redraw"));
    // The sheets of the job, after the items that were there before them.
    MenuItem nextSheet = Item("MnuNextSheet", "&Next Sheet");
    nextSheet.Shortcut = "Ctrl+PgDown";
    // Both sheet items start disabled, and this is set before push_back, which stores a copy.
    nextSheet.Enabled = false;
    MenuItem previousSheet = Item("MnuPreviousSheet", "&Previous Sheet");
    previousSheet.Shortcut = "Ctrl+PgUp";
    previousSheet.Enabled = false;
    windows.push_back(Separator("MnuHyphenSheets"));
    windows.push_back(Item("MnuSheets", "&Sheets"));
    windows.push_back(nextSheet);
    windows.push_back(previousSheet);
    // The job's takeoff items, after the sheets.
    windows.push_back(Item("MnuItems", "&Items"));

    // Drawings under the plan, and the plan view's zoom and pan.
    MenuItem openJob = Item("MnuOpenJob", "Open &Job...");
    openJob.Shortcut = "Ctrl+Shift+O";
    MenuItem saveJob = Item("MnuSaveJob", "Sa&ve Job");
    // Ctrl+S is taken by Subtract From Accumulators and Ctrl+O by Open Drawing, so the two job
    // commands add Shift.
    saveJob.Shortcut = "Ctrl+Shift+S";
    MenuItem openDrawing = Item("MnuOpenDrawing", "Open &Drawing...");
    openDrawing.Shortcut = "Ctrl+O";
    // Closes the sheet shown, its drawing with it.
    MenuItem closeDrawing = Item("MnuCloseDrawing", "Cl&ose Sheet");
    closeDrawing.Enabled = false;
    // A disabled entry that keeps the Recent Drawings submenu from being empty while there is
    // nothing to list.
    MenuItem noRecent = Item("MnuRecentNone", "(none)");
    noRecent.Enabled = false;
    MenuItem registerDrawing = Item("MnuRegisterDrawing", "Re&gister Drawing to Tablet...");
    registerDrawing.Enabled = false;
    // The order of this table is the order in the menu. A shortcut text may hold two key
    // combinations parted by a semicolon, as for Zoom In, where Ctrl+= spares the Shift key on
    // keyboards that have plus and equals on one key.
    const struct {
        const char* Name;
        const char* Caption;
        const char* Shortcut;
    } viewItems[] = {{"MnuZoomIn", "Zoom &In", "Ctrl++; Ctrl+="}, {"MnuZoomOut", "Zoom &Out", "Ctrl+-"},
                     {"MnuZoomFit", "&Fit to Window", "Ctrl+0"},  {"MnuPanLeft", "Pan &Left", "Ctrl+Left"},
                     {"MnuPanRight", "Pan &Right", "Ctrl+Right"}, {"MnuPanUp", "Pan &Up", "Ctrl+Up"},
                     {"MnuPanDown", "Pan &Down", "Ctrl+Down"}};
    std::vector<MenuItem> view;
    for (const auto& v : viewItems) {
        view.push_back(Item(v.Name, v.Caption));
        view.back().Shortcut = v.Shortcut;
        // Puts the separator between the three zoom items and the four pan items. After the third
        // item the size is 3 and the separator makes it 4, so the test holds once; a further zoom
        // item in the table would need another number here.
        if (view.size() == 3) view.push_back(Separator("MnuHyphenView"));
    }
    // Snapping the pointer to the drawing's own lines, after zoom and pan.
    MenuItem snap = Item("MnuSnap", "&Snap");
    // A plain S without Ctrl, so it does not clash with the Ctrl+S of Subtract From Accumulators.
    snap.Shortcut = "S";
    snap.Checked = true;
    view.push_back(Separator("MnuHyphenSnap"));
    view.push_back(snap);
    view.push_back(Item("MnuSnapSettings", "Snap Se&ttings..."));

    // The order of the entries is the order on the menu bar and in each menu. A topic of 0 is what
    // Item gives when none is named.
    return {
        Sub("MnuFile", "&File", 0,
            {openJob, saveJob, Item("MnuSaveJobAs", "Save Job &As..."), Separator("MnuHyphenJob"), openDrawing,
             closeDrawing, Sub("MnuRecentDrawings", "&Recent Drawings", 0, {noRecent}),
             Separator("MnuHyphenDrawing"), Item("MnuExportFigures", "&Export Figures..."),
             Item("MnuPrintReport", "Print Repor&t"), Item("MnuPrintScreen", "&Print Screen"),
             Item("MnuPrintData", "&Print Data"), Item("MnuExit", "E&xit")}),
        Sub("MnuEdit", "&Edit", 0,
            {Item("MnuLabel", "Add &Label"), add, subtract, Item("MnuResetAccum", "&Reset Accumulators", 11),
             Separator("MnuHyphenFigures"), undo, redo, cancel, deleteFigure,
             Item("MnuAddCutout", "Add C&ut-out to Figure..."),
             Item("MnuRepeatFigure", "Re&peat Last Figure"), Separator("MnuHyphen2"), Sub("CopyData", "Copy Data to Clipboard...", 16, copy),
             Sub("MnuAutoCopy", "Auto&Copy to Clipboard ...", 16, autoCopy)}),
        Sub("MnuSettings", "&Settings", 0,
            {Item("MnuTablet", "&Tablet Configuration...", 17), reset, Sub("MnuScale", "&Scale", 7, scale),
             // Beside the Scale menu, whose thirteen items stay as they are: a least-squares fit and a check of
             // the scale in force against a known dimension.
             Item("MnuScaleFit", "Scale from Control &Points...", 7),
             Item("MnuCheckDimension", "Check &Dimension...", 7),
             // Parts of a sheet with a scale of their own: a detail at 1:20 beside the plan at 1:100.
             Item("MnuNewScaleRegion", "New Scale Re&gion", 7),
             Item("MnuDeleteScaleRegion", "Delete Scale Regio&n...", 7),
             Sub("MnuUnits", "&Units", 6, units), Sub("MnuSlope", "&Slope Correction", 8, slope),
             Item("MnuDepth", "&Depth or Interval...", 9), Item("MnuRate", "&Rate...", 24),
             Item("MnuBeeps", "&Beeps"), registerDrawing,
             Item("MnuAskCrossing", "Ask Before Accepting a &Crossing Outline"),
             Item("MnuPlusMinus95", "Plus-Minus at &95 % (k = 2)", 7)}),
        Sub("MnuView", "&View", 0, view),
        Sub("MnuMode", "&Mode", 0,
            {Item("MnuLengthMode", "&Length Mode", 23), Item("MnuCFStart", "&Start Cut and Fill", 5), stop}),
        // Takeoff items, beside the Mode menu: what the next figure is traced for. Edit and Delete act on
        // the current item, so they wait for one.
        Sub("MnuItem", "&Item", 0,
            {Item("MnuNewItem", "&New Item..."), Disabled(Item("MnuEditItem", "&Edit Item...")),
             Disabled(Item("MnuDeleteItem", "&Delete Item"))}),
        Sub("MnuWindow", "&Window", 0, windows),
        Sub("MnuHelpMenu", "&Help", 0, {Item("MnuHelp", "&Help"), Item("MnuAbout", "&About")}),
    };
}

// Declares a parent before its entries and goes down through submenus of any depth; an item
// without entries ends the descent. Caption, check mark and enabled state go to the model, while
// shortcuts and help topics stay in the tree that MainMenu returns.
void DeclareMenu(DisplayModel& model, const std::vector<MenuItem>& items) {
    for (const auto& m : items) {
        ControlState s;
        s.Text = m.Caption;
        s.Checked = m.Checked;
        s.Enabled = m.Enabled;
        model.Declare(m.Name, s);
        DeclareMenu(model, m.Items);
    }
}

// Black and visible unless told otherwise; the other fields keep the defaults of ControlState.
void Box(DisplayModel& model, const std::string& name, std::string text, Rgb colour = colours::Black,
         bool visible = true) {
    ControlState s;
    s.Text = std::move(text);
    s.Colour = colour;
    s.Visible = visible;
    model.Declare(name, s);
}

} // namespace

// Built at the first call and shared by later ones. The tree is const and keeps the starting
// state, so a check mark or enabled state that changes while the program runs has to be kept
// elsewhere, as in the display model.
const std::vector<MenuItem>& MainMenu() {
    static const std::vector<MenuItem> menu = BuildMenu();
    return menu;
}

// These are starting texts for display; declaring a depth of "1.0" or a rate of "0.00" does not
// set the calibration. Each kind of result keeps one colour in the top strip and in its history
// window: red for length, blue for area, dark grey for volume and cut and fill, magenta for cost.
void DeclareControls(DisplayModel& model) {
    // Top strip.
    Box(model, "Label1", "Accumulators");
    Box(model, "LblLength", "Length (M)", colours::Red);
    Box(model, "TxtLength", "0.0", colours::Red);
    Box(model, "LblArea", "Area (Sq.M)", colours::Blue);
    Box(model, "TxtArea", "0.0", colours::Blue);
    // The volume and cut and fill pairs start hidden. Label and value are separate controls, so
    // both must be shown or hidden together.
    Box(model, "LblVolume", "Vol. (Cu.M)", colours::DarkGrey, false);
    Box(model, "TxtVolume", "0.0", colours::DarkGrey, false);
    // In a label a single ampersand marks an access key, so it is doubled to appear as one. The
    // window caption of FrmCandF below has it single.
    Box(model, "LblCandF", "Cut&&Fill", colours::DarkGrey, false);
    Box(model, "TxtCutandFill", "0.0", colours::DarkGrey, false);
    Box(model, "LblCost", "Cost", colours::Magenta);
    Box(model, "TxtCost", "0.0", colours::Magenta);
    Box(model, "Label6", "Kestrava", colours::DarkBlue);
    // Bottom strip.
    Box(model, "LblX", "X Co-ord");
    Box(model, "TxtX", "X Value");
    Box(model, "LblY", "Y Co-ord");
    Box(model, "TxtY", "Y Value");
    Box(model, "Label2", "Scale");
    // No scale is chosen at the start: the text is a row of question marks, and no item of the
    // Scale menu starts checked, unlike the Slope menu.
    Box(model, "TxtScale", "?????");
    Box(model, "Label3", "Units");
    Box(model, "TxtUnits", "Text1");
    Box(model, "Label5", "Slope");
    Box(model, "TxtSlope", "0");
    Box(model, "LblDepth", "Depth (m)");
    Box(model, "TxtDepth", "1.0");
    Box(model, "LblRate", "Rate");
    Box(model, "TxtRate", "0.00");
    Box(model, "Label4", "Status");
    Box(model, "TxtStatus", "Inactive");
    Box(model, "LblDrawing", "Drawing", colours::Black, false);
    Box(model, "TxtDrawing", "", colours::Black, false);
    // Beside the status: the uncertainty of the last figure, and the control-point fit when in force.
    Box(model, "LblPlusMinus", "\u00b1 Last Figure");
    Box(model, "TxtPlusMinus", "");
    Box(model, "TipPlusMinus", ""); // the tooltip of the result boxes
    Box(model, "LblFit", "Calibration", colours::Black, false);
    Box(model, "TxtFit", "", colours::Black, false);
    // The two lights have no text; their colour is what they show.
    Box(model, "Light1", "", colours::LightGrey);
    Box(model, "Light2", "", colours::White);
    Box(model, "Command1", "Start");
    // History windows: caption, history text, accumulator box.
    Box(model, "FrmLen", "Length", colours::Red);
    // The history boxes start empty and grow by appended lines, while the accumulator boxes start
    // at "0.0" to agree with the zero totals in Results.
    Box(model, "TxtLHist", "", colours::Red);
    Box(model, "TxtAccumL", "0.0", colours::Red);
    Box(model, "FrmArea", "Area", colours::Blue);
    Box(model, "TxtAHist", "", colours::Blue);
    Box(model, "TxtAccumA", "0.0", colours::Blue);
    Box(model, "FrmVol", "Volume", colours::DarkGrey);
    Box(model, "TxtVHist", "", colours::DarkGrey);
    Box(model, "TxtAccumV", "0.0", colours::DarkGrey);
    Box(model, "FrmCandF", "Cut&Fill", colours::DarkGrey);
    Box(model, "TxtCFHist", "", colours::DarkGrey);
    Box(model, "TxtAccumCF", "0.0", colours::DarkGrey);
    Box(model, "FrmCost", "Cost/Derived", colours::Magenta);
    Box(model, "TxtCostHist", "", colours::Magenta);
    Box(model, "TxtAccumCost", "0.0", colours::Magenta);
    // Brings the starting check marks and disabled items set in BuildMenu into the model, so that
    // menu items can be looked up by name like the boxes.
    DeclareMenu(model, MainMenu());
}

} // namespace kestrava
