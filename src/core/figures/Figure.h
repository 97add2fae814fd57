#pragma once
#include "calibration/DistanceFit.h"
#include "calibration/PointFit.h"
#include "core/figures/PlusMinus.h"
#include "digitiser/DigitiserState.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrava {

// A count is a set of markers (doors, sockets): its quantity is their number; it has no length or area.
enum class FigureKind { Line, Outline, Count };

// What an outline's closing check found. Each has a stable key (job file) and a text (status box, list).
enum class QualityIssue { SnappedGap, SelfCrossing, ZeroSegment, DoubledBack, FewPoints };

// The calibration a figure was measured with, kept with the figure so that the list, the job file,
// the CSV and the report say what its numbers mean even after the settings have changed.
struct FigureCalibration {
    double Resolution = 0;      // tablet lines per millimetre
    double Scale = 0;           // denominator of 1:N
    std::string Units;          // unit row name, "Metres"
    double UnitsPerMetre = 1;
    double SlopeFactor = 1;
    std::string Slope;          // as the slope box showed it, "0°"
    double Depth = 0;           // metres
    double Rate = 0;
    std::string RatePer;        // "Length", "Area", "Volume", "CutFill"
    std::string RateDescription; // the derived value's caption, "Cost"
    // The control-point fit in force instead of the scale (counts to metres), or the pairs of a
    // distance fit; both empty for a scale alone.
    std::vector<ControlPair> FitPoints;
    std::vector<DistancePair> FitDistances;
};

// An outline traced inside an area figure whose area is deducted from it (a column in a room). Its
// values are in its figure's units; its points are tablet counts, closed on the first.
struct Cutout {
    std::vector<TabletPoint> Points;
    double Area = 0;   // deducted from the figure's area (slope included, as the figure's)
    double Length = 0; // its edges, added to the figure's length only where they count
};

// One finished, lettered figure: what the figures list, the job file, the CSV and the report read.
// Values are in the figure's own units (Calibration.Units); a value that does not apply is empty.
struct Figure {
    int Letter = 0; // letter code, 65 = "A"
    int Sheet = 0;  // the id of the sheet it was traced on; 0 in a job without sheets (its one sheet)
    int Item = 0;   // the id of the takeoff item it belongs to; 0 for none
    FigureKind Kind = FigureKind::Line;
    std::vector<TabletPoint> Points; // tablet counts, as stored for the plan
    double Length = 0;
    std::optional<double> Area;
    std::optional<double> Volume;
    std::optional<double> Derived;
    FigureCalibration Calibration;
    std::string Time;    // local time it was finished, "2026-12-21 02:30:05"
    int Accumulated = 0; // +1 added to the accumulators, -1 subtracted, 0 neither
    std::vector<QualityIssue> Issues;
    // How far its values can be trusted, from the tablet's accuracy and the calibration.
    FigureUncertainty Uncertainty;
    // What is cut out of an outline; Area, Volume and Derived are what is left (net).
    std::vector<Cutout> Cutouts;
};

// The cut-outs' area together, and the outline's area before they were taken off.
double Deductions(const Figure& figure);
std::optional<double> GrossArea(const Figure& figure);
bool AnyCutouts(const std::vector<Figure>& figures);
// A count's markers (its points); 0 for a line or an outline.
int Markers(const Figure& figure);
bool AnyCounts(const std::vector<Figure>& figures);

} // namespace kestrava
