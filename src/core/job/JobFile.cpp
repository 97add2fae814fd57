#include "core/job/JobFile.h"

#include "core/figures/FigureLetters.h"
#include "core/figures/OutlineQuality.h"

#include "calibration/ScaleLimits.h"
#include "digitiser/TabletLimits.h"
#include "platform/Numbers.h"

#include <cmath>

namespace kestrava {

namespace {

// ---- writing

JsonValue Optional(const std::optional<double>& v) { return v ? JsonValue(*v) : JsonValue(); }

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
    // A fit in force: its points as x, y, X, Y, used (counts, metres), or its pairs as x1, y1, x2, y2,
    // metres, used, one after another.
    if (!c.FitPoints.empty()) {
        JsonValue list = JsonValue::Array();
        for (const ControlPair& p : c.FitPoints)
            for (double v : {p.Source.X, p.Source.Y, p.Target.X, p.Target.Y, p.Used ? 1.0 : 0.0}) list.Push(v);
        o.Set("fitPoints", list);
    }
    if (!c.FitDistances.empty()) {
        JsonValue list = JsonValue::Array();
        for (const DistancePair& p : c.FitDistances)
            for (double v : {p.First.X, p.First.Y, p.Second.X, p.Second.Y, p.Distance, p.Used ? 1.0 : 0.0})
                list.Push(v);
        o.Set("fitDistances", list);
    }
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

JsonValue FigureJson(const Figure& f) {
    JsonValue o = JsonValue::Object();
    o.Set("letter", f.Letter);
    o.Set("name", FigureName(f.Letter));
    o.Set("kind", f.Kind == FigureKind::Outline ? "outline" : "line");
    o.Set("length", f.Length);
    o.Set("area", Optional(f.Area));
    o.Set("volume", Optional(f.Volume));
    o.Set("derived", Optional(f.Derived));
    o.Set("calibration", CalibrationJson(f.Calibration));
    o.Set("time", f.Time);
    o.Set("accumulated", f.Accumulated);
    JsonValue issues = JsonValue::Array();
    for (QualityIssue issue : f.Issues) issues.Push(IssueKey(issue));
    o.Set("issues", issues);
    JsonValue u = JsonValue::Object();
    u.Set("length", f.Uncertainty.Length);
    u.Set("area", Optional(f.Uncertainty.Area));
    u.Set("volume", Optional(f.Uncertainty.Volume));
    u.Set("derived", Optional(f.Uncertainty.Derived));
    u.Set("tracings", f.Uncertainty.Tracings);
    o.Set("uncertainty", u);
    return o;
}

JsonValue PlanJson(const std::vector<PointList::Point>& plan) {
    JsonValue entries = JsonValue::Array();
    JsonValue points = JsonValue::Array();
    for (const auto& p : plan) {
        JsonValue xy = JsonValue::Array();
        xy.Push(p.X);
        xy.Push(p.Y);
        points.Push(xy);
        if (!p.End) continue;
        JsonValue e = JsonValue::Object();
        e.Set("letter", p.Letter);
        e.Set("points", points);
        entries.Push(e);
        points = JsonValue::Array();
    }
    return entries;
}

// ---- reading

[[noreturn]] void Fail(const std::string& what) { throw JobFormatError(what); }

const JsonValue& Need(const JsonValue& object, const std::string& key, JsonValue::Type type) {
    const JsonValue* v = object.Find(key);
    if (!v) Fail("the field \"" + key + "\" is missing");
    if (v->GetType() != type) Fail("the field \"" + key + "\" has the wrong kind of value");
    return *v;
}

double Number(const JsonValue& object, const std::string& key) {
    const double v = Need(object, key, JsonValue::Type::Number).AsNumber();
    if (!std::isfinite(v)) Fail("the field \"" + key + "\" is not a number");
    return v;
}

// A number that typed input would take too: a job the program could not have saved is refused, so that
// nothing in it turns into an infinite length or a number the next save cannot write.
double Usable(const JsonValue& object, const std::string& key, bool (*usable)(double)) {
    const double v = Number(object, key);
    if (!usable(v)) Fail("the field \"" + key + "\" is out of range");
    return v;
}

// A point or a label, in tablet counts: far beyond any tablet (10 m at 100000 lines per mm) is a
// damaged job.
bool UsableCoordinate(double counts) { return std::abs(counts) <= 1e12; }

int Integer(const JsonValue& object, const std::string& key, int low, int high) {
    const double v = Number(object, key);
    if (v != std::floor(v) || v < low || v > high) Fail("the field \"" + key + "\" is out of range");
    return static_cast<int>(v);
}

const std::string& Text(const JsonValue& object, const std::string& key) {
    return Need(object, key, JsonValue::Type::String).AsString();
}

// A number, or null for a value that does not apply; a missing field counts as null.
std::optional<double> MaybeNumber(const JsonValue& object, const std::string& key) {
    const JsonValue* v = object.Find(key);
    if (!v || v->IsNull()) return std::nullopt;
    return Number(object, key);
}

const std::vector<JsonValue>& Items(const JsonValue& object, const std::string& key) {
    return Need(object, key, JsonValue::Type::Array).Items();
}

std::vector<double> NumberList(const JsonValue& object, const std::string& key) {
    std::vector<double> values;
    for (const JsonValue& v : Items(object, key)) {
        if (v.GetType() != JsonValue::Type::Number) Fail("the list \"" + key + "\" holds something not a number");
        values.push_back(v.AsNumber());
    }
    return values;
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
    if (o.Find("fitPoints")) {
        const std::vector<double> v = NumberList(o, "fitPoints");
        if (v.size() % 5 != 0) Fail("the list \"fitPoints\" does not hold whole points");
        for (std::size_t i = 0; i < v.size(); i += 5)
            c.FitPoints.push_back({{v[i], v[i + 1]}, {v[i + 2], v[i + 3]}, v[i + 4] != 0});
    }
    if (o.Find("fitDistances")) {
        const std::vector<double> v = NumberList(o, "fitDistances");
        if (v.size() % 6 != 0) Fail("the list \"fitDistances\" does not hold whole pairs");
        for (std::size_t i = 0; i < v.size(); i += 6)
            c.FitDistances.push_back({{v[i], v[i + 1]}, {v[i + 2], v[i + 3]}, v[i + 4], v[i + 5] != 0});
    }
    return c;
}

Measurement MeasurementFrom(const JsonValue& o) {
    return {Number(o, "length"), Number(o, "area"), Number(o, "volume"), Number(o, "derived")};
}

Figure FigureFrom(const JsonValue& o) {
    if (o.GetType() != JsonValue::Type::Object) Fail("a figure is not an object");
    Figure f;
    f.Letter = Integer(o, "letter", 65, 1 << 20);
    const std::string& kind = Text(o, "kind");
    if (kind != "outline" && kind != "line") Fail("a figure is of an unknown kind \"" + kind + "\"");
    f.Kind = kind == "outline" ? FigureKind::Outline : FigureKind::Line;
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
    if (const JsonValue* u = o.Find("uncertainty"); u && u->GetType() == JsonValue::Type::Object) {
        f.Uncertainty.Length = Number(*u, "length");
        f.Uncertainty.Area = MaybeNumber(*u, "area");
        f.Uncertainty.Volume = MaybeNumber(*u, "volume");
        f.Uncertainty.Derived = MaybeNumber(*u, "derived");
        f.Uncertainty.Tracings = Integer(*u, "tracings", 1, 1 << 20);
    }
    return f;
}

std::vector<PointList::Point> PlanFrom(const JsonValue& document) {
    std::vector<PointList::Point> plan;
    for (const JsonValue& entry : Items(document, "plan")) {
        if (entry.GetType() != JsonValue::Type::Object) Fail("a plan entry is not an object");
        const int letter = Integer(entry, "letter", 0, 1 << 20);
        const auto& points = Items(entry, "points");
        if (points.empty()) Fail("a figure of the plan has no points");
        for (const JsonValue& xy : points) {
            if (xy.GetType() != JsonValue::Type::Array || xy.Items().size() != 2 ||
                xy.Items()[0].GetType() != JsonValue::Type::Number || xy.Items()[1].GetType() != JsonValue::Type::Number)
                Fail("a point of the plan is not a pair of numbers");
            const double x = xy.Items()[0].AsNumber(), y = xy.Items()[1].AsNumber();
            if (!UsableCoordinate(x) || !UsableCoordinate(y)) Fail("a point of the plan is out of range");
            plan.push_back({x, y, false, 0});
        }
        plan.back().End = true;
        plan.back().Letter = letter;
    }
    return plan;
}

} // namespace

const std::vector<std::string>& JobControlNames() {
    static const std::vector<std::string> names{
        "TxtLength",  "TxtArea",     "TxtVolume", "LblVolume", "TxtCutandFill", "LblCandF",  "TxtCost",
        "TxtLHist",   "TxtAHist",    "TxtVHist",  "TxtCFHist", "TxtCostHist",   "TxtAccumL", "TxtAccumA",
        "TxtAccumV",  "TxtAccumCF",  "TxtAccumCost", "MnuCFStart", "MnuCFStop", "TxtPlusMinus", "TipPlusMinus"};
    return names;
}

double JobCountsFactor(const Job& job, double resolution) {
    return job.Resolution > 0 ? resolution / job.Resolution : 1;
}

std::string JobRefusal(const Job& job, double resolution) {
    if (job.Plan.size() > static_cast<std::size_t>(PointList::MaximumCount))
        return "it holds " + std::to_string(job.Plan.size()) + " points, more than the " +
               std::to_string(PointList::MaximumCount) + " a session can keep";
    if (job.Labels.size() > static_cast<std::size_t>(LabelStore::Maximum))
        return "it holds " + std::to_string(job.Labels.size()) + " labels, more than the " +
               std::to_string(LabelStore::Maximum) + " a session can keep";
    // In counts of this tablet, as the session will hold them (a float within the bound rounds to one
    // within it too).
    const double k = JobCountsFactor(job, resolution);
    bool inRange = true;
    for (const auto& p : job.Plan) inRange = inRange && UsableCoordinate(p.X * k) && UsableCoordinate(p.Y * k);
    for (const auto& l : job.Labels) inRange = inRange && UsableCoordinate(l.X * k) && UsableCoordinate(l.Y * k);
    if (!inRange) return "at this tablet's resolution its points lie farther out than a job may hold";
    return {};
}

JsonValue JobToJson(const Job& job, const std::string& savedAt) {
    JsonValue doc = JsonValue::Object();
    doc.Set("format", JobFormatName);
    doc.Set("version", JobFormatVersion);
    doc.Set("saved", savedAt);
    JsonValue tablet = JsonValue::Object();
    tablet.Set("resolution", job.Resolution);
    tablet.Set("width", job.TabletWidth);
    tablet.Set("height", job.TabletHeight);
    doc.Set("tablet", tablet);
    doc.Set("calibration", CalibrationJson(job.Calibration));
    doc.Set("plan", PlanJson(job.Plan));
    JsonValue figures = JsonValue::Array();
    for (const Figure& f : job.Figures) figures.Push(FigureJson(f));
    doc.Set("figures", figures);
    JsonValue labels = JsonValue::Array();
    for (const auto& l : job.Labels) {
        JsonValue o = JsonValue::Object();
        o.Set("x", static_cast<double>(l.X));
        o.Set("y", static_cast<double>(l.Y));
        o.Set("text", l.Text);
        labels.Push(o);
    }
    doc.Set("labels", labels);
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
        doc.Set("drawing", JsonValue());
    }
    return doc;
}

Job JobFromJson(const JsonValue& doc) {
    if (doc.GetType() != JsonValue::Type::Object) Fail("it is not a Kestrava job");
    const JsonValue* format = doc.Find("format");
    if (!format || format->GetType() != JsonValue::Type::String || format->AsString() != JobFormatName)
        Fail("it is not a Kestrava job");
    const JsonValue* version = doc.Find("version");
    if (!version || version->GetType() != JsonValue::Type::Number || version->AsNumber() < 1 ||
        version->AsNumber() != std::floor(version->AsNumber()))
        Fail("its format version is missing or not a whole number");
    if (version->AsNumber() > JobFormatVersion)
        Fail("it was saved by a newer Kestrava (job format " + numbers::General(version->AsNumber()) +
             "); this one reads job format " + std::to_string(JobFormatVersion) + " only");

    Job job;
    const JsonValue& tablet = Need(doc, "tablet", JsonValue::Type::Object);
    job.Resolution = Usable(tablet, "resolution", UsableResolution);
    job.TabletWidth = Usable(tablet, "width", UsableTabletSize);
    job.TabletHeight = Usable(tablet, "height", UsableTabletSize);
    job.Calibration = CalibrationFrom(Need(doc, "calibration", JsonValue::Type::Object));
    job.Plan = PlanFrom(doc);
    for (const JsonValue& f : Items(doc, "figures")) job.Figures.push_back(FigureFrom(f));
    // Each figure's points are those of the plan entry that carries its letter.
    for (Figure& f : job.Figures) {
        std::size_t start = 0;
        bool found = false;
        for (std::size_t i = 0; i < job.Plan.size(); ++i) {
            if (job.Plan[i].End && job.Plan[i].Letter == f.Letter) {
                for (std::size_t j = start; j <= i; ++j) f.Points.push_back({job.Plan[j].X, job.Plan[j].Y});
                found = true;
                break;
            }
            if (job.Plan[i].End) start = i + 1;
        }
        if (!found) Fail("figure " + FigureName(f.Letter) + " has no points in the plan");
    }
    for (const JsonValue& l : Items(doc, "labels")) {
        if (l.GetType() != JsonValue::Type::Object) Fail("a label is not an object");
        job.Labels.push_back({static_cast<float>(Usable(l, "x", UsableCoordinate)),
                              static_cast<float>(Usable(l, "y", UsableCoordinate)), Text(l, "text")});
    }
    const JsonValue& results = Need(doc, "results", JsonValue::Type::Object);
    job.Totals.CurrentLength = Number(results, "currentLength");
    job.Totals.CurrentArea = Number(results, "currentArea");
    job.Totals.CurrentVolume = Number(results, "currentVolume");
    job.Totals.Last = MeasurementFrom(Need(results, "last", JsonValue::Type::Object));
    job.Totals.Accumulated = MeasurementFrom(Need(results, "accumulated", JsonValue::Type::Object));
    job.Totals.Letter = Integer(results, "nextLetter", 65, 1 << 20);
    const JsonValue& cutFill = Need(doc, "cutFill", JsonValue::Type::Object);
    job.Earthworks.State = Integer(cutFill, "state", 0, 2);
    job.Earthworks.Index = Integer(cutFill, "index", 0, CutFill::Slots);
    job.Earthworks.Total = Number(cutFill, "total");
    job.Earthworks.Area = NumberList(cutFill, "area");
    job.Earthworks.Volume = NumberList(cutFill, "volume");
    job.Earthworks.Slice = NumberList(cutFill, "slice");
    const JsonValue& controls = Need(doc, "controls", JsonValue::Type::Object);
    for (const std::string& name : JobControlNames()) {
        const JsonValue* c = controls.Find(name);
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
        if (const JsonValue* r = d->Find("registration")) drawing.Registration = *r;
        job.Drawing = drawing;
    }
    return job;
}

} // namespace kestrava
