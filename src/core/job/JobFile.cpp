/*
 * Turns a Job into a JSON document and back, and tells whether a job fits the tablet in use. A
 * figure's points are not written with the figure: JobFromJson finds them again in the plan by the
 * figure's letter. That fixes the order of reading: format and version first, then plan, sheets
 * and items, and only then the figures that refer to them. Content that cannot be taken ends the
 * reading through Fail, while JobRefusal judges a job that is already read and returns its reason
 * as text.
 */
#include "core/job/JobFile.h"

#include "core/job/JobJson.h"
#include "core/job/JobItems.h"
#include "core/job/JobSheets.h"

#include "core/figures/Cutouts.h"
#include "core/figures/FigureLetters.h"
#include "core/figures/OutlineQuality.h"

#include "calibration/ScaleLimits.h"
#include "digitiser/TabletLimits.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>

namespace kestrava {

using namespace job_json;

namespace {

// ---- writing

JsonValue Optional(const std::optional<double>& v) { return v ? JsonValue(*v) : JsonValue(); }

// Serves the job's own calibration and each figure's, so both have the same fields. The fit keys
// are left out when empty, and CalibrationFrom looks for them before reading them.
JsonValue CalibrationJson(const FigureCalibration& c) {
    JsonValue o = JsonValue::Object();
    o.Set("resolution", c.Resolution);
    o.Set("scale", c.Scale);
    o.Set("units", c.Units);
    o.Set("unitsPerMetre", c.UnitsPerMetre);
    o.Set("slopeFactor", c.SlopeFactor);
    o.Set("slope", c.Slope);
    o.Set("depth", c.Depth);
    o.Set("rate", c.Rate);
    o.Set("ratePer", c.RatePer);
    o.Set("rateDescription", c.RateDescription);
    // A fit in force: its points, or its pairs; neither for a scale alone.
    if (!c.FitPoints.empty()) o.Set("fitPoints", FitPointsJson(c.FitPoints));
    if (!c.FitDistances.empty()) o.Set("fitDistances", FitDistancesJson(c.FitDistances));
    return o;
}

JsonValue MeasurementJson(const Measurement& m) {
    JsonValue o = JsonValue::Object();
    o.Set("length", m.Length);
    o.Set("area", m.Area);
    o.Set("volume", m.Volume);
    o.Set("derived", m.Derived);
    return o;
}

JsonValue Numbers(const std::vector<double>& values) {
    JsonValue a = JsonValue::Array();
    for (double v : values) a.Push(v);
    return a;
}

// Leaves out the points, which the plan holds. The sheet and item ids are added by JobToJson,
// since whether they are written depends on the whole job.
JsonValue FigureJson(const Figure& f) {
    JsonValue o = JsonValue::Object();
    o.Set("letter", f.Letter);
    // Written for a reader of the file only; FigureFrom does not read it and takes the letter as
    // what identifies the figure.
    o.Set("name", FigureName(f.Letter));
    o.Set("kind", f.Kind == FigureKind::Outline ? "outline" : f.Kind == FigureKind::Count ? "count" : "line");
    o.Set("length", f.Length);
    // A missing value is written as null rather than 0, so that a figure without an area does not
    // come back with an area of zero.
    o.Set("area", Optional(f.Area));
    o.Set("volume", Optional(f.Volume));
    o.Set("derived", Optional(f.Derived));
    o.Set("calibration", CalibrationJson(f.Calibration));
    o.Set("time", f.Time);
    o.Set("accumulated", f.Accumulated);
    JsonValue issues = JsonValue::Array();
    // Issues are stored by key, not by enum value, so the enum can be reordered without changing
    // the meaning of saved jobs. FigureFrom maps them back with IssueFromKey.
    for (QualityIssue issue : f.Issues) issues.Push(IssueKey(issue));
    o.Set("issues", issues);
    JsonValue u = JsonValue::Object();
    u.Set("length", f.Uncertainty.Length);
    u.Set("area", Optional(f.Uncertainty.Area));
    u.Set("volume", Optional(f.Uncertainty.Volume));
    u.Set("derived", Optional(f.Uncertainty.Derived));
    u.Set("tracings", f.Uncertainty.Tracings);
    o.Set("uncertainty", u);
    // Only where there are any, so that a job without them is written as it always was.
    if (!f.Cutouts.empty()) {
        JsonValue cutouts = JsonValue::Array();
        for (const Cutout& c : f.Cutouts) {
            JsonValue cut = JsonValue::Object();
            std::vector<double> xy;
            // The points are flattened into one list of x and y in turn: (1, 2) and (3, 4) become
            // 1, 2, 3, 4. FigureFrom takes them back in pairs, so the order must not change.
            for (const TabletPoint& p : c.Points) xy.push_back(p.X), xy.push_back(p.Y);
            cut.Set("points", Numbers(xy));
            cut.Set("area", c.Area);
            cut.Set("length", c.Length);
            cutouts.Push(cut);
        }
        o.Set("cutouts", cutouts);
    }
    return o;
}

FigureCalibration CalibrationFrom(const JsonValue& o) {
    if (o.GetType() != JsonValue::Type::Object) Fail("a calibration is not an object");
    FigureCalibration c;
    c.Resolution = Usable(o, "resolution", UsableResolution);
    c.Scale = Usable(o, "scale", UsableScale);
    c.Units = Text(o, "units");
    c.UnitsPerMetre = Number(o, "unitsPerMetre");
    c.SlopeFactor = Number(o, "slopeFactor");
    c.Slope = Text(o, "slope");
    c.Depth = Number(o, "depth");
    c.Rate = Number(o, "rate");
    c.RatePer = Text(o, "ratePer");
    c.RateDescription = Text(o, "rateDescription");
    // The whole calibration object is passed on, not the value found. A job without this key keeps
    // an empty list, which means no fit by points.
    if (o.Find("fitPoints")) c.FitPoints = FitPointsFrom(o);
    if (o.Find("fitDistances")) c.FitDistances = FitDistancesFrom(o);
    return c;
}

Measurement MeasurementFrom(const JsonValue& o) {
    // The braces fill the members by position, so these four must stay in the order in which
    // Measurement declares them.
    return {Number(o, "length"), Number(o, "area"), Number(o, "volume"), Number(o, "derived")};
}

Figure FigureFrom(const JsonValue& o) {
    if (o.GetType() != JsonValue::Type::Object) Fail("a figure is not an object");
    Figure f;
    f.Letter = Integer(o, "letter", 65, 1 << 20);
    const std::string& kind = Text(o, "kind");
    // An unknown kind is refused, unlike an unknown issue below: the kind decides how the points
    // in the plan are to be taken, so the figure cannot be read without it.
    if (kind != "outline" && kind != "line" && kind != "count") Fail("a figure is of an unknown kind \"" + kind + "\"");
    f.Kind = kind == "outline" ? FigureKind::Outline : kind == "count" ? FigureKind::Count : FigureKind::Line;
    f.Length = Number(o, "length");
    f.Area = MaybeNumber(o, "area");
    f.Volume = MaybeNumber(o, "volume");
    f.Derived = MaybeNumber(o, "derived");
    f.Calibration = CalibrationFrom(Need(o, "calibration", JsonValue::Type::Object));
    f.Time = Text(o, "time");
    f.Accumulated = Integer(o, "accumulated", -1, 1);
    for (const JsonValue& key : Items(o, "issues")) {
        QualityIssue issue{};
        // An issue a later version knows of and this one does not is left out.
        if (key.GetType() == JsonValue::Type::String && IssueFromKey(key.AsString(), issue)) f.Issues.push_back(issue);
    }
    // Uncertainty is optional: without the object the figure keeps its default values. Once it is
    // there, its fields are read like the others.
    if (const JsonValue* u = o.Find("uncertainty"); u && u->GetType() == JsonValue::Type::Object) {
        f.Uncertainty.Length = Number(*u, "length");
        f.Uncertainty.Area = MaybeNumber(*u, "area");
        f.Uncertainty.Volume = MaybeNumber(*u, "volume");
        f.Uncertainty.Derived = MaybeNumber(*u, "derived");
        f.Uncertainty.Tracings = Integer(*u, "tracings", 1, 1 << 20);
    }
    if (o.Find("cutouts")) {
        for (const JsonValue& cut : Items(o, "cutouts")) {
            if (cut.GetType() != JsonValue::Type::Object) Fail("a cut-out is not an object");
            const std::vector<double> xy = NumberList(cut, "points");
            // An outline needs at least three points of two numbers each, hence 6. Seven numbers
            // would leave an x without its y, and four make only two points. The even size is also
            // what lets the loop below read xy[i + 1].
            if (xy.size() % 2 != 0 || xy.size() < 6) Fail("a cut-out of figure " + FigureName(f.Letter) + " has no outline");
            Cutout c;
            for (std::size_t i = 0; i < xy.size(); i += 2) {
                if (!UsableCoordinate(xy[i]) || !UsableCoordinate(xy[i + 1]))
                    Fail("a cut-out of figure " + FigureName(f.Letter) + " has a point off any tablet");
                c.Points.push_back({xy[i], xy[i + 1]});
            }
            c.Area = Number(cut, "area");
            c.Length = Number(cut, "length");
            // The comparisons are negated so that NaN is refused: NaN >= 0 is false. Infinity
            // passes that test and is caught by isfinite. Zero is accepted for both.
            if (!(c.Area >= 0) || !(c.Length >= 0) || !std::isfinite(c.Area) || !std::isfinite(c.Length))
                Fail("a cut-out of figure " + FigureName(f.Letter) + " has an area or length that cannot be");
            f.Cutouts.push_back(std::move(c));
        }
        // Tested on the presence of the key, so even an empty list of cut-outs is refused for a
        // figure that is not an outline. FigureJson keeps to this by writing the key only when
        // there are cut-outs.
        if (f.Kind != FigureKind::Outline) Fail("line " + FigureName(f.Letter) + " has cut-outs");
    }
    return f;
}

} // namespace

// This list decides which controls are read: JobFromJson walks it instead of the file's keys, so a
// control not named here is ignored and the restored order does not depend on the file. The list
// is built at the first call and lives until the program ends, so the reference may be kept.
const std::vector<std::string>& JobControlNames() {
    static const std::vector<std::string> names{
        "TxtLength",  "TxtArea",     "TxtVolume", "LblVolume", "TxtCutandFill", "LblCandF",  "TxtCost",
        "TxtLHist",   "TxtAHist",    "TxtVHist",  "TxtCFHist", "TxtCostHist",   "TxtAccumL", "TxtAccumA",
        "TxtAccumV",  "TxtAccumCF",  "TxtAccumCost", "MnuCFStart", "MnuCFStop", "TxtPlusMinus", "TipPlusMinus"};
    return names;
}

// Example: a job taken at 100 lines per millimetre and opened at 50 gives 0.5, so a count of 3000
// becomes 1500, which is 30 millimetres on both. A job without a positive resolution gives 1 and
// keeps its counts.
double JobCountsFactor(const Job& job, double resolution) {
    return job.Resolution > 0 ? resolution / job.Resolution : 1;
}

// The reasons are clauses that begin with "it" or "at", for the caller to put into a sentence. The
// first reason found is returned, the numbers of points and labels being tested before their
// positions.
std::string JobRefusal(const Job& job, double resolution) {
    // Exactly the maximum is still accepted. The cast keeps the comparison between unsigned
    // values, as size() is unsigned.
    if (job.Plan.size() > static_cast<std::size_t>(PointList::MaximumCount))
        return "it holds " + std::to_string(job.Plan.size()) + " points, more than the " +
               std::to_string(PointList::MaximumCount) + " a session can keep";
    if (job.Labels.size() > static_cast<std::size_t>(LabelStore::Maximum))
        return "it holds " + std::to_string(job.Labels.size()) + " labels, more than the " +
               std::to_string(LabelStore::Maximum) + " a session can keep";
    // In counts of this tablet, as the session will hold them (a float within the bound rounds to one
    // within it too).
    const double k = JobCountsFactor(job, resolution);
    // Stays false once a coordinate is out of range, and the && then skips the remaining tests.
    bool inRange = true;
    for (const auto& p : job.Plan) inRange = inRange && UsableCoordinate(p.X * k) && UsableCoordinate(p.Y * k);
    for (const auto& l : job.Labels) inRange = inRange && UsableCoordinate(l.X * k) && UsableCoordinate(l.Y * k);
    if (!inRange) return "at this tablet's resolution its points lie farther out than a job may hold";
    return {};
}

JsonValue JobToJson(const Job& job, const std::string& savedAt) {
    JsonValue doc = JsonValue::Object();
    doc.Set("format", JobFormatName);
    const bool arcs = PlanHasArcs(job.Plan) ||
                      std::any_of(job.Sheets.begin(), job.Sheets.end(), [](const Sheet& s) { return PlanHasArcs(s.Plan); });
    // Sheets, cut-outs, counts and arcs each raise the version to 2. Items do not: a job with
    // items and none of these is still written as version 1, which is why JobFromJson looks for
    // items at any version. A new feature that a version 1 reader would misread has to be added to
    // this condition.
    doc.Set("version",
            job.Sheets.empty() && !AnyCutouts(job.Figures) && !AnyCounts(job.Figures) && !arcs ? 1 : JobFormatVersion);
    doc.Set("saved", savedAt);
    JsonValue tablet = JsonValue::Object();
    tablet.Set("resolution", job.Resolution);
    tablet.Set("width", job.TabletWidth);
    tablet.Set("height", job.TabletHeight);
    doc.Set("tablet", tablet);
    doc.Set("calibration", CalibrationJson(job.Calibration));
    doc.Set("plan", PlanJson(job.Plan));
    JsonValue figures = JsonValue::Array();
    for (const Figure& f : job.Figures) {
        JsonValue o = FigureJson(f);
        // Written under the same condition as the job's sheets, because JobFromJson reads a sheet
        // id for each figure as soon as the job has sheets.
        if (!job.Sheets.empty()) o.Set("sheet", f.Sheet);
        if (!job.Items.empty()) o.Set("item", f.Item);
        figures.Push(o);
    }
    doc.Set("figures", figures);
    doc.Set("labels", LabelsJson(job.Labels));
    JsonValue results = JsonValue::Object();
    results.Set("currentLength", job.Totals.CurrentLength);
    results.Set("currentArea", job.Totals.CurrentArea);
    results.Set("currentVolume", job.Totals.CurrentVolume);
    results.Set("last", MeasurementJson(job.Totals.Last));
    results.Set("accumulated", MeasurementJson(job.Totals.Accumulated));
    results.Set("nextLetter", job.Totals.Letter);
    doc.Set("results", results);
    JsonValue cutFill = JsonValue::Object();
    cutFill.Set("state", job.Earthworks.State);
    cutFill.Set("index", job.Earthworks.Index);
    cutFill.Set("total", job.Earthworks.Total);
    cutFill.Set("area", Numbers(job.Earthworks.Area));
    cutFill.Set("volume", Numbers(job.Earthworks.Volume));
    cutFill.Set("slice", Numbers(job.Earthworks.Slice));
    doc.Set("cutFill", cutFill);
    JsonValue controls = JsonValue::Object();
    // Each control is stored under its name, which is how JobFromJson looks it up; the order of
    // job.Controls is not relied on.
    for (const JobControl& c : job.Controls) {
        JsonValue o = JsonValue::Object();
        o.Set("text", c.Text);
        o.Set("visible", c.Visible);
        o.Set("enabled", c.Enabled);
        controls.Set(c.Name, o);
    }
    doc.Set("controls", controls);
    if (job.Drawing) {
        JsonValue d = JsonValue::Object();
        d.Set("path", job.Drawing->Path);
        d.Set("page", job.Drawing->Page);
        d.Set("sha256", job.Drawing->Sha256);
        d.Set("registration", job.Drawing->Registration);
        doc.Set("drawing", d);
    } else {
        // An explicit null says that there is no drawing; the reader takes a missing key the same
        // way.
        doc.Set("drawing", JsonValue());
    }
    if (!job.Sheets.empty()) {
        doc.Set("sheets", SheetsJson(job.Sheets));
        // This is a position in the list of sheets, not a sheet id, so the sheets must be written
        // in the order they have in the job.
        doc.Set("currentSheet", job.CurrentSheet);
    }
    if (!job.Items.empty()) {
        doc.Set("items", ItemsJson(job.Items));
        doc.Set("currentItem", job.CurrentItem);
    }
    return doc;
}

Job JobFromJson(const JsonValue& doc) {
    if (doc.GetType() != JsonValue::Type::Object) Fail("it is not a Kestrava job");
    const JsonValue* format = doc.Find("format");
    // The order of the tests matters: the pointer first, then the type, and only then the text.
    if (!format || format->GetType() != JsonValue::Type::String || format->AsString() != JobFormatName)
        Fail("it is not a Kestrava job");
    const JsonValue* version = doc.Find("version");
    // Refuses 0 and 1.5 alike, the latter because its floor is 1. This comes before the test for a
    // newer version, so 2.5 is reported as not whole rather than as a newer format.
    if (!version || version->GetType() != JsonValue::Type::Number || version->AsNumber() < 1 ||
        version->AsNumber() != std::floor(version->AsNumber()))
        Fail("its format version is missing or not a whole number");
    if (version->AsNumber() > JobFormatVersion)
        Fail("it was saved by a newer Kestrava (job format " + numbers::General(version->AsNumber()) +
             "); this one reads job formats up to " + std::to_string(JobFormatVersion));

    Job job;
    const JsonValue& tablet = Need(doc, "tablet", JsonValue::Type::Object);
    job.Resolution = Usable(tablet, "resolution", UsableResolution);
    job.TabletWidth = Usable(tablet, "width", UsableTabletSize);
    job.TabletHeight = Usable(tablet, "height", UsableTabletSize);
    job.Calibration = CalibrationFrom(Need(doc, "calibration", JsonValue::Type::Object));
    job.Plan = PlanFrom(doc);
    // A job of one sheet is written as version 2 for its cut-outs or arcs, without sheets.
    if (version->AsNumber() >= 2 && doc.Find("sheets")) {
        job.Sheets = SheetsFrom(Need(doc, "sheets", JsonValue::Type::Array));
        // The upper bound is the last position: with three sheets 0 to 2 are accepted. The sheets
        // must therefore be read first.
        job.CurrentSheet = Integer(doc, "currentSheet", 0, static_cast<int>(job.Sheets.size()) - 1);
    }
    // Items are optional at any version: a job without them (every older one) has none.
    if (doc.Find("items")) {
        job.Items = ItemsFrom(Need(doc, "items", JsonValue::Type::Array));
        job.CurrentItem = Integer(doc, "currentItem", 0, 1 << 20);
        // An id of 0 stands for no current item and needs no match; any other must be among the
        // items just read.
        if (job.CurrentItem != 0 && !HasItem(job.Items, job.CurrentItem)) Fail("its current item is not one of its items");
    }
    for (const JsonValue& f : Items(doc, "figures")) {
        job.Figures.push_back(FigureFrom(f));
        // Only the range of the id is checked here. Whether the job has such a sheet is settled
        // below, where the figure's plan is looked up.
        if (!job.Sheets.empty()) job.Figures.back().Sheet = Integer(f, "sheet", 1, 1 << 20);
        // A figure may lack the key even in a job with items; it then keeps its default item. An
        // id that is given must be 0 or that of an item in the job, so that no figure points to an
        // item that is not there.
        if (!job.Items.empty() && f.Find("item")) {
            const int item = Integer(f, "item", 0, 1 << 20);
            if (item != 0 && !HasItem(job.Items, item))
                Fail("figure " + FigureName(job.Figures.back().Letter) + " names an item the job does not have");
            job.Figures.back().Item = item;
        }
    }
    // Each figure's points are those of the plan entry that carries its letter, in its sheet's plan.
    for (Figure& f : job.Figures) {
        // Starts from the job's own plan, which holds the points of a job of one sheet and those
        // of the shown sheet.
        const std::vector<PointList::Point>* plan = &job.Plan;
        if (!job.Sheets.empty()) {
            const auto sheet = std::find_if(job.Sheets.begin(), job.Sheets.end(),
                                            [&](const Sheet& s) { return s.Id == f.Sheet; });
            if (sheet == job.Sheets.end()) Fail("figure " + FigureName(f.Letter) + " is on a sheet the job does not have");
            // Compared by position, since CurrentSheet is an index while the figure names its
            // sheet by id. The shown sheet keeps job.Plan; any other uses the plan in its own
            // record.
            if (sheet - job.Sheets.begin() != job.CurrentSheet) plan = &sheet->Plan;
        }
        // The first point of the plan entry being looked at. The letter is tested only on an
        // entry's End point, so the start has to be remembered until then. With entries ending at
        // 2 and 6, a match at 6 takes the points 3 to 6.
        std::size_t start = 0;
        bool found = false;
        for (std::size_t i = 0; i < plan->size(); ++i) {
            const PointList::Point& p = (*plan)[i];
            if (p.End && p.Letter == f.Letter) {
                // A count is drawn as markers, anything else as joined points: the plan must say which.
                if ((p.Marker > 0) != (f.Kind == FigureKind::Count))
                    Fail("figure " + FigureName(f.Letter) + " is drawn in the plan as " +
                         (p.Marker > 0 ? "markers" : "a tracing") + ", not as its kind");
                for (std::size_t j = start; j <= i; ++j) f.Points.push_back({(*plan)[j].X, (*plan)[j].Y});
                found = true;
                // The first entry with the letter is taken; a later one with the same letter in
                // this plan is not looked at.
                break;
            }
            if (p.End) start = i + 1;
        }
        // A figure without points is refused here, so each figure of a job that has been read has
        // at least one point.
        if (!found) Fail("figure " + FigureName(f.Letter) + " has no points in the plan");
    }
    job.Labels = LabelsFrom(doc);
    const JsonValue& results = Need(doc, "results", JsonValue::Type::Object);
    job.Totals.CurrentLength = Number(results, "currentLength");
    job.Totals.CurrentArea = Number(results, "currentArea");
    job.Totals.CurrentVolume = Number(results, "currentVolume");
    job.Totals.Last = MeasurementFrom(Need(results, "last", JsonValue::Type::Object));
    job.Totals.Accumulated = MeasurementFrom(Need(results, "accumulated", JsonValue::Type::Object));
    job.Totals.Letter = Integer(results, "nextLetter", 65, 1 << 20);
    const JsonValue& cutFill = Need(doc, "cutFill", JsonValue::Type::Object);
    job.Earthworks.State = Integer(cutFill, "state", 0, 2);
    // The upper bound is included, so an index equal to CutFill::Slots is accepted.
    job.Earthworks.Index = Integer(cutFill, "index", 0, CutFill::Slots);
    job.Earthworks.Total = Number(cutFill, "total");
    job.Earthworks.Area = NumberList(cutFill, "area");
    job.Earthworks.Volume = NumberList(cutFill, "volume");
    job.Earthworks.Slice = NumberList(cutFill, "slice");
    const JsonValue& controls = Need(doc, "controls", JsonValue::Type::Object);
    for (const std::string& name : JobControlNames()) {
        const JsonValue* c = controls.Find(name);
        // A control the file does not mention is left out of job.Controls, so a name can be added
        // to the list without making earlier jobs unreadable. One that is there must have its text
        // and both flags.
        if (!c) continue;
        if (c->GetType() != JsonValue::Type::Object) Fail("the control \"" + name + "\" is not an object");
        job.Controls.push_back({name, Text(*c, "text"), Need(*c, "visible", JsonValue::Type::Bool).AsBool(),
                                Need(*c, "enabled", JsonValue::Type::Bool).AsBool()});
    }
    if (const JsonValue* d = doc.Find("drawing"); d && !d->IsNull()) {
        if (d->GetType() != JsonValue::Type::Object) Fail("the drawing is not an object");
        JobDrawing drawing;
        drawing.Path = Text(*d, "path");
        drawing.Page = Integer(*d, "page", 0, 1 << 20);
        drawing.Sha256 = Text(*d, "sha256");
        // Copied as the file holds it, without interpreting it here; if the key is missing it
        // keeps its default value.
        if (const JsonValue* r = d->Find("registration")) drawing.Registration = *r;
        job.Drawing = drawing;
    }
    return job;
}

} // namespace kestrava
