#pragma once
#include "calibration/DistanceFit.h"
#include "calibration/PointFit.h"
#include "core/drawing/DrawingState.h"
#include "core/geometry/PointList.h"
#include "core/view/LabelStore.h"

#include <string>
#include <vector>

namespace kestrava {

// Where a sheet's (or a region's) scale came from: the status box and the Sheets window say it.
enum class ScaleOrigin {
    None,      // not set yet: the sheet asks before its first figure
    Settings,  // the settings file's scale: the bare tablet area, as without any drawing
    Entered,   // chosen or typed in Settings > Scale
    TwoPoints, // calculated from two points
    Drawing,   // stated by the drawing itself (a PDF page's viewport)
    Sheet,     // taken, when asked, from another sheet
    Dimension, // recalibrated from a checked dimension
    Fit,       // a control-point or distance fit
};

struct SheetScale {
    double Denominator = 0; // 1:N; 0 while Origin is None
    ScaleOrigin Origin = ScaleOrigin::None;
    std::string From; // the other sheet's name (Sheet), the drawing's ratio text (Drawing)
};

// A rectangle of a sheet, in sheet millimetres (x right and y down from the top-left corner), with the
// scale figures starting in it are measured at.
struct ScaleRegion {
    double LeftMm = 0, TopMm = 0, RightMm = 0, BottomMm = 0;
    SheetScale Scale;
    std::string Name;

    bool Holds(double xMm, double yMm) const {
        return xMm >= LeftMm && xMm <= RightMm && yMm >= TopMm && yMm <= BottomMm;
    }
    double AreaMm2() const { return (RightMm - LeftMm) * (BottomMm - TopMm); }
};

// What a sheet keeps of the calibration: going to the sheet puts it in force. Units and rate are the
// job's, not a sheet's.
struct SheetCalibration {
    SheetScale Scale;
    std::vector<ControlPair> FitPoints;      // a control-point fit in force instead of the scale
    std::vector<DistancePair> FitDistances;  // or a distance fit
    double SlopeFactor = 1;
    std::string Slope; // as the slope box showed it; empty: none
    double Depth = 0;  // metres
};

// One sheet of a job: a drawing file's page (a PDF page or a scan), or the bare tablet area.
struct Sheet {
    int Id = 0; // stays the sheet's for the whole job; figures name their sheet by it
    // The drawing's file, page and its registration on the tablet; no path: the tablet area.
    DrawingState Drawing;
    bool Missing = false; // its file was not found when the job was opened: its figures are kept
    SheetCalibration Calibration;
    std::vector<ScaleRegion> Regions;
    // The sheet's finished figures' points and its labels, kept here while another sheet is shown (the
    // session holds the shown sheet's).
    std::vector<PointList::Point> Plan;
    std::vector<LabelStore::Label> Labels;

    bool IsTabletArea() const { return !Drawing.Open(); }
};

// "plan-a1.pdf page 2", "site.tif", "Tablet area": the sheet as lists and questions name it (the file's
// name without its folder; a PDF always with its page, counted from 1).
std::string SheetName(const Sheet& sheet);
// The two parts of that name: the file ("plan-a1.pdf", "Tablet area") and a PDF's page from 1 ("2"; empty
// for a scan and for the tablet area).
std::string SheetFile(const Sheet& sheet);
std::string SheetPage(const Sheet& sheet);

// "1:100 from the drawing", "1:200 as set before", "No scale yet": a sheet's scale and where it came from,
// as the Calibration box and the Sheets window say it.
std::string SheetScaleText(const SheetScale& scale);

} // namespace kestrava
