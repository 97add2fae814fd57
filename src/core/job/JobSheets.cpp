/*
 * Writes a job's sheets to JSON and reads them back, checking what it reads. Each struct has a
 * writer and a reader that share the same keys, and SheetsJson and SheetsFrom put them together
 * for each sheet, with the plan, fit and label parts done by job_json. Reading adds the rules that
 * span several fields or sheets: unique ids, regions with an area, registrations that can be
 * inverted, and limits on points and labels. A failure anywhere throws, so no partly read list is
 * returned.
 */
#include "core/job/JobSheets.h"

#include "calibration/ScaleLimits.h"
#include "core/job/JobJson.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>

namespace kestrava {

using namespace job_json;

namespace {

// A name's position is the value of its ScaleOrigin, so the order must follow the enum: ScaleJson
// uses the value as an index and ScaleFrom turns the position back into the value. "entered" at
// position 2, for example, is read as the origin with value 2.
constexpr const char* OriginKeys[] = {"none", "settings", "entered", "twoPoints", "drawing", "sheet", "dimension", "fit"};

// Millimetres of a sheet: far beyond the longest roll is a damaged job.
bool UsableMm(double mm) { return std::abs(mm) <= 1e6; }
// Unlike UsableMm this refuses 0 and negative values, as a sheet needs a real width and height.
bool UsableSheetSide(double mm) { return mm > 0 && mm <= 1e6; }

JsonValue ScaleJson(const SheetScale& scale) {
    JsonValue o = JsonValue::Object();
    o.Set("denominator", scale.Denominator);
    o.Set("origin", OriginKeys[static_cast<int>(scale.Origin)]);
    o.Set("from", scale.From);
    return o;
}

SheetScale ScaleFrom(const JsonValue& o) {
    SheetScale scale;
    const std::string& origin = Text(o, "origin");
    const auto found = std::find(std::begin(OriginKeys), std::end(OriginKeys), origin);
    if (found == std::end(OriginKeys)) Fail("a sheet's scale comes from \"" + origin + "\", which is not known");
    scale.Origin = static_cast<ScaleOrigin>(found - std::begin(OriginKeys));
    scale.From = Text(o, "from");
    scale.Denominator = Number(o, "denominator");
    // A sheet without a scale need not hold a usable denominator, but the field must still be
    // there and be a finite number.
    if (scale.Origin != ScaleOrigin::None && !UsableScale(scale.Denominator))
        Fail("the field \"denominator\" is out of range");
    return scale;
}

JsonValue DrawingJson(const DrawingState& d) {
    JsonValue o = JsonValue::Object();
    o.Set("path", d.Path);
    o.Set("name", d.Name);
    o.Set("page", d.Page);
    o.Set("pageCount", d.PageCount);
    o.Set("sha256", d.Sha256);
    o.Set("widthMm", d.WidthMm);
    o.Set("heightMm", d.HeightMm);
    o.Set("dpi", d.Dpi);
    o.Set("registered", d.Registered);
    // The six numbers are stored by name, so their order in the file does not matter.
    const PlaneTransform& t = d.PaperToCounts;
    JsonValue m = JsonValue::Object();
    for (const auto& [key, value] : {std::pair{"a", t.A}, {"b", t.B}, {"c", t.C}, {"d", t.D}, {"tx", t.Tx}, {"ty", t.Ty}})
        m.Set(key, value);
    o.Set("paperToCounts", m);
    o.Set("rmsMm", d.RegistrationRmsMm);
    o.Set("points", d.RegistrationPoints);
    return o;
}

DrawingState DrawingFrom(const JsonValue& o) {
    DrawingState d;
    d.Path = Text(o, "path");
    // A sheet without a drawing is stored as null, so a drawing object must name its path.
    if (d.Path.empty()) Fail("a sheet's drawing has no path");
    d.Name = Text(o, "name");
    d.Page = Integer(o, "page", 0, 1 << 20);
    d.PageCount = Integer(o, "pageCount", 1, 1 << 20);
    d.Sha256 = Text(o, "sha256");
    d.WidthMm = Usable(o, "widthMm", UsableSheetSide);
    d.HeightMm = Usable(o, "heightMm", UsableSheetSide);
    d.Dpi = Number(o, "dpi");
    d.Registered = Need(o, "registered", JsonValue::Type::Bool).AsBool();
    const JsonValue& m = Need(o, "paperToCounts", JsonValue::Type::Object);
    // The values fill PlaneTransform by position, so this order must match its members.
    d.PaperToCounts = {Number(m, "a"), Number(m, "b"), Number(m, "c"), Number(m, "d"), Number(m, "tx"), Number(m, "ty")};
    // Only a registered sheet needs a transform that can be inverted; for others six finite
    // numbers are enough.
    if (d.Registered && !d.PaperToCounts.Invertible()) Fail("a sheet's registration cannot be undone");
    d.RegistrationRmsMm = Number(o, "rmsMm");
    d.RegistrationPoints = Integer(o, "points", 0, 1000);
    return d;
}

JsonValue CalibrationJson(const SheetCalibration& c) {
    JsonValue o = JsonValue::Object();
    o.Set("scale", ScaleJson(c.Scale));
    o.Set("fitPoints", FitPointsJson(c.FitPoints));
    o.Set("fitDistances", FitDistancesJson(c.FitDistances));
    o.Set("slopeFactor", c.SlopeFactor);
    o.Set("slope", c.Slope);
    o.Set("depth", c.Depth);
    return o;
}

SheetCalibration CalibrationFrom(const JsonValue& o) {
    SheetCalibration c;
    c.Scale = ScaleFrom(Need(o, "scale", JsonValue::Type::Object));
    // The fit readers look up "fitPoints" and "fitDistances" themselves, so they are given the
    // whole calibration object. Either list may be empty, but a missing one throws.
    c.FitPoints = FitPointsFrom(o);
    c.FitDistances = FitDistancesFrom(o);
    c.SlopeFactor = Number(o, "slopeFactor");
    c.Slope = Text(o, "slope");
    c.Depth = Number(o, "depth");
    return c;
}

JsonValue RegionJson(const ScaleRegion& r) {
    JsonValue o = JsonValue::Object();
    o.Set("leftMm", r.LeftMm);
    o.Set("topMm", r.TopMm);
    o.Set("rightMm", r.RightMm);
    o.Set("bottomMm", r.BottomMm);
    o.Set("scale", ScaleJson(r.Scale));
    o.Set("name", r.Name);
    return o;
}

ScaleRegion RegionFrom(const JsonValue& o) {
    if (o.GetType() != JsonValue::Type::Object) Fail("a scale region is not an object");
    ScaleRegion r;
    r.LeftMm = Usable(o, "leftMm", UsableMm);
    r.TopMm = Usable(o, "topMm", UsableMm);
    r.RightMm = Usable(o, "rightMm", UsableMm);
    r.BottomMm = Usable(o, "bottomMm", UsableMm);
    // Edges in the wrong order are refused, not swapped: left 50 with right 20 fails, and so does
    // left 50 with right 50. Top must be the smaller of the two heights.
    if (!(r.RightMm > r.LeftMm) || !(r.BottomMm > r.TopMm)) Fail("a scale region has no area");
    r.Scale = ScaleFrom(Need(o, "scale", JsonValue::Type::Object));
    r.Name = Text(o, "name");
    return r;
}

} // namespace

JsonValue SheetsJson(const std::vector<Sheet>& sheets) {
    JsonValue list = JsonValue::Array();
    for (const Sheet& sheet : sheets) {
        JsonValue o = JsonValue::Object();
        o.Set("id", sheet.Id);
        // The tablet area has no drawing and stores null, which SheetsFrom tells apart from a
        // missing field.
        o.Set("drawing", sheet.IsTabletArea() ? JsonValue() : DrawingJson(sheet.Drawing));
        o.Set("calibration", CalibrationJson(sheet.Calibration));
        JsonValue regions = JsonValue::Array();
        for (const ScaleRegion& r : sheet.Regions) regions.Push(RegionJson(r));
        o.Set("regions", regions);
        o.Set("plan", PlanJson(sheet.Plan));
        o.Set("labels", LabelsJson(sheet.Labels));
        list.Push(o);
    }
    return list;
}

std::vector<Sheet> SheetsFrom(const JsonValue& list) {
    // A job must have at least one sheet, so an empty list is refused too.
    if (list.GetType() != JsonValue::Type::Array || list.Items().empty()) Fail("the job's sheets are not a list of sheets");
    std::vector<Sheet> sheets;
    std::set<int> ids;
    for (const JsonValue& o : list.Items()) {
        if (o.GetType() != JsonValue::Type::Object) Fail("a sheet is not an object");
        Sheet sheet;
        sheet.Id = Integer(o, "id", 1, 1 << 20);
        // insert reports false in `second` when the id is already in the set, so the later of two
        // equal ids is the one that fails.
        if (!ids.insert(sheet.Id).second) Fail("two sheets have the id " + std::to_string(sheet.Id));
        // Need would refuse null as the wrong kind, so the field is looked up by hand: missing
        // fails, null leaves the default DrawingState, and an object is read.
        const JsonValue* drawing = o.Find("drawing");
        if (!drawing) Fail("the field \"drawing\" is missing");
        if (!drawing->IsNull()) {
            if (drawing->GetType() != JsonValue::Type::Object) Fail("a sheet's drawing is not an object");
            sheet.Drawing = DrawingFrom(*drawing);
        }
        sheet.Calibration = CalibrationFrom(Need(o, "calibration", JsonValue::Type::Object));
        for (const JsonValue& r : Items(o, "regions")) sheet.Regions.push_back(RegionFrom(r));
        sheet.Plan = PlanFrom(o);
        // The limit counts the points of all figures on the sheet together; exactly MaximumCount
        // is still accepted.
        if (sheet.Plan.size() > static_cast<std::size_t>(PointList::MaximumCount))
            Fail("a sheet holds more points than the " + std::to_string(PointList::MaximumCount) + " a sheet can keep");
        sheet.Labels = LabelsFrom(o);
        if (sheet.Labels.size() > static_cast<std::size_t>(LabelStore::Maximum))
            Fail("a sheet holds more labels than the " + std::to_string(LabelStore::Maximum) + " a sheet can keep");
        // The sheet joins the list only after all its checks have passed, and it is not used again
        // after the move.
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

} // namespace kestrava
