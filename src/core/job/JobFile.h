#pragma once
#include "core/measuring/CutFill.h"
#include "core/figures/Figure.h"
#include "core/items/Item.h"
#include "core/view/LabelStore.h"
#include "core/geometry/PointList.h"
#include "core/measuring/Results.h"
#include "core/sheets/Sheet.h"
#include "platform/JsonValue.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrava {

// The job file's format version. Readers refuse a higher one; new optional fields keep the version.
// Version 2 adds the sheets; a job of one sheet without scale regions is still written as version 1,
// so that it opens in a program that reads version 1 only.
inline constexpr int JobFormatVersion = 2;
inline constexpr const char* JobFormatName = "Kestrava job";
inline constexpr const char* JobExtension = ".kestrava";

// A job file whose content cannot be taken: the reason in words a user understands.
class JobFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The drawing under the plan: its file relative to the job file, the page, its SHA-256, and the
// registration that ties it to the tablet (kept as the job file holds it).
struct JobDrawing {
    std::string Path;
    int Page = 0;
    std::string Sha256;
    JsonValue Registration;
};

// A control whose state a job restores exactly (history texts, result and total boxes, the cut and
// fill run's boxes and menu items).
struct JobControl {
    std::string Name;
    std::string Text;
    bool Visible = true;
    bool Enabled = true;
};

// Everything a job file holds.
struct Job {
    double Resolution = 0; // tablet lines per millimetre the points were taken at
    double TabletWidth = 0, TabletHeight = 0;
    FigureCalibration Calibration; // in force when the job was saved
    std::vector<PointList::Point> Plan; // the stored points, figure after figure
    std::vector<Figure> Figures;        // each figure's Points are those of its plan entry
    std::vector<LabelStore::Label> Labels;
    Results::State Totals;
    CutFill::Run Earthworks;
    std::vector<JobControl> Controls;
    std::optional<JobDrawing> Drawing; // the shown sheet's drawing
    // Every sheet of a job of several (empty: the job is one sheet, as in version 1). The shown sheet's
    // points and labels are Plan and Labels above, not in its record; the others' are in theirs. Drawing
    // paths are relative to the job file here, as Drawing's.
    std::vector<Sheet> Sheets;
    int CurrentSheet = 0;
    // The takeoff items (empty: a job without items, as jobs always were) and the current one's id.
    std::vector<Item> Items;
    int CurrentItem = 0;
};

// The controls a job carries, in the order they are restored.
const std::vector<std::string>& JobControlNames();

JsonValue JobToJson(const Job& job, const std::string& savedAt);
// What the job's tablet counts are multiplied by on a tablet of `resolution` lines per millimetre, so
// that they lie on the same millimetres.
double JobCountsFactor(const Job& job, double resolution);
// Why a well-formed job cannot be put into a session whose tablet has `resolution` lines per
// millimetre (more points or labels than it keeps, or points that on this tablet would lie beyond the
// counts a job may hold, so that it could not be opened again once saved); empty when it can.
std::string JobRefusal(const Job& job, double resolution);
// Throws JobFormatError for another format, a newer version, or a missing or mistyped field.
Job JobFromJson(const JsonValue& document);

} // namespace kestrava
