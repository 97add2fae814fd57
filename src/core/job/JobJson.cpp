/*
 * Turns the shared pieces of a job (plan, fit points, fit distances, labels) into JSON and back.
 * The readers build on Need and stop at the first bad field by throwing through Fail, so a caller
 * gets either a whole value or a JobFormatError. The writers check nothing. The fit lists are bare
 * numbers whose meaning lies in their position alone, so a writer and its reader must change
 * together. The plan is one flat run of points in memory, cut into figures at each point with End
 * set.
 */
#include "core/job/JobJson.h"

#include "core/job/JobFile.h"

#include <algorithm>
#include <cmath>

namespace kestrava::job_json {

[[noreturn]] void Fail(const std::string& what) { throw JobFormatError(what); }

// The reference points into `object`, which must outlive it. A field holding null is found, but
// then fails the check of its kind.
const JsonValue& Need(const JsonValue& object, const std::string& key, JsonValue::Type type) {
    const JsonValue* v = object.Find(key);
    if (!v) Fail("the field \"" + key + "\" is missing");
    if (v->GetType() != type) Fail("the field \"" + key + "\" has the wrong kind of value");
    return *v;
}

double Number(const JsonValue& object, const std::string& key) {
    const double v = Need(object, key, JsonValue::Type::Number).AsNumber();
    // For a caller that sets no range of its own, such as the one reading "dpi", this is the only
    // check on the value.
    if (!std::isfinite(v)) Fail("the field \"" + key + "\" is not a number");
    return v;
}

// `usable` sees finite values only, since Number has already refused the rest.
double Usable(const JsonValue& object, const std::string& key, bool (*usable)(double)) {
    const double v = Number(object, key);
    if (!usable(v)) Fail("the field \"" + key + "\" is out of range");
    return v;
}

// The limit itself is taken. NaN and infinity give false, which PlanFrom relies on because it
// reads its pairs without Number.
bool UsableCoordinate(double counts) { return std::abs(counts) <= 1e12; }

int Integer(const JsonValue& object, const std::string& key, int low, int high) {
    const double v = Number(object, key);
    // The range is tested while the value is still a double, since casting one that does not fit
    // an int is undefined. Both bounds are allowed: 2.0 passes, 2.5 differs from its floor and is
    // refused.
    if (v != std::floor(v) || v < low || v > high) Fail("the field \"" + key + "\" is out of range");
    return static_cast<int>(v);
}

// An empty string passes; a caller that needs some text must test for it, as DrawingFrom does for
// the path.
const std::string& Text(const JsonValue& object, const std::string& key) {
    return Need(object, key, JsonValue::Type::String).AsString();
}

// Only null and a missing field give no value; a field of another kind, such as a string, still
// throws through Number.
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
        // Only the kind is tested here; PlanFrom checks the range of its arc indices itself.
        if (v.GetType() != JsonValue::Type::Number) Fail("the list \"" + key + "\" holds something not a number");
        values.push_back(v.AsNumber());
    }
    return values;
}

// Collects points until one has End set, then writes them as one entry. The letter and the marker
// choice are taken from that last point. Points after the last End go into no entry.
JsonValue PlanJson(const std::vector<PointList::Point>& plan) {
    JsonValue entries = JsonValue::Array();
    JsonValue points = JsonValue::Array();
    JsonValue arcs = JsonValue::Array();
    int index = 0;
    for (const auto& p : plan) {
        JsonValue xy = JsonValue::Array();
        xy.Push(p.X);
        xy.Push(p.Y);
        points.Push(xy);
        // The index counts from 0 within the figure: a figure of three points with its middle one
        // on an arc gets "arcs" [1].
        if (p.Arc) arcs.Push(index);
        ++index;
        if (!p.End) continue;
        JsonValue e = JsonValue::Object();
        e.Set("letter", p.Letter);
        e.Set("points", points);
        // Only a figure with arcs names them, so a plan without any is written as it always was.
        if (!arcs.Items().empty()) e.Set("arcs", arcs);
        // Only for a count, so that a plan without one is written as it always was.
        if (p.Marker > 0) e.Set("markers", true);
        entries.Push(e);
        // Each figure starts afresh; otherwise the next entry would repeat these points and its
        // arc indices would be counted from the wrong start.
        points = JsonValue::Array();
        arcs = JsonValue::Array();
        index = 0;
    }
    return entries;
}

bool PlanHasArcs(const std::vector<PointList::Point>& plan) {
    return std::any_of(plan.begin(), plan.end(), [](const PointList::Point& p) { return p.Arc; });
}

// Appends every figure to one flat plan; an empty list gives an empty plan.
std::vector<PointList::Point> PlanFrom(const JsonValue& document, const std::string& key) {
    std::vector<PointList::Point> plan;
    for (const JsonValue& entry : Items(document, key)) {
        if (entry.GetType() != JsonValue::Type::Object) Fail("a plan entry is not an object");
        const int letter = Integer(entry, "letter", 0, 1 << 20);
        const auto& points = Items(entry, "points");
        // Without a point of its own, the figure's End and letter would land on the last point of
        // the figure before, or on nothing in an empty plan.
        if (points.empty()) Fail("a figure of the plan has no points");
        const JsonValue* markers = entry.Find("markers");
        if (markers && markers->GetType() != JsonValue::Type::Bool) Fail("a plan entry's \"markers\" is not true or false");
        const bool counted = markers && markers->AsBool();
        int number = 0;
        for (const JsonValue& xy : points) {
            if (xy.GetType() != JsonValue::Type::Array || xy.Items().size() != 2 ||
                xy.Items()[0].GetType() != JsonValue::Type::Number || xy.Items()[1].GetType() != JsonValue::Type::Number)
                Fail("a point of the plan is not a pair of numbers");
            const double x = xy.Items()[0].AsNumber(), y = xy.Items()[1].AsNumber();
            if (!UsableCoordinate(x) || !UsableCoordinate(y)) Fail("a point of the plan is out of range");
            // Markers are numbered by position, so three points of a count get 1, 2 and 3, and
            // other points get 0. End and the letter are set once the figure is complete.
            plan.push_back({x, y, false, 0, counted ? ++number : 0});
        }
        if (entry.Find("arcs")) {
            // The plan already holds earlier figures. With 4 points before and 3 in this figure,
            // first is 7 - 3 = 4, and arc index 1 marks plan[5].
            const std::size_t first = plan.size() - points.size();
            std::size_t last = 0; // the previous arc's middle point, 0 = none yet
            // With 5 points the indices 1 to 3 are possible. [1, 3] passes, the two arcs sharing
            // point 2, while [1, 2] and the descending [3, 1] are refused. The size becomes a
            // double before 2 is taken off, so a figure of one point gives -1 and not a huge
            // unsigned number.
            for (const double v : NumberList(entry, "arcs")) {
                // A middle point has a point before and after it in its figure, and is no other arc's end.
                if (v != std::floor(v) || v < 1 || v > static_cast<double>(points.size()) - 2 ||
                    (last != 0 && static_cast<std::size_t>(v) < last + 2))
                    Fail("an arc of the plan has no points to either side of it");
                last = static_cast<std::size_t>(v);
                plan[first + last].Arc = true;
            }
        }
        plan.back().End = true;
        plan.back().Letter = letter;
    }
    return plan;
}

// Five numbers a point, in the order FitPointsFrom reads them; the used flag becomes 1 or 0 to fit
// a list of numbers.
JsonValue FitPointsJson(const std::vector<ControlPair>& points) {
    JsonValue list = JsonValue::Array();
    for (const ControlPair& p : points)
        for (double v : {p.Source.X, p.Source.Y, p.Target.X, p.Target.Y, p.Used ? 1.0 : 0.0}) list.Push(v);
    return list;
}

// Six numbers a pair, in the order FitDistancesFrom reads them.
JsonValue FitDistancesJson(const std::vector<DistancePair>& pairs) {
    JsonValue list = JsonValue::Array();
    for (const DistancePair& p : pairs)
        for (double v : {p.First.X, p.First.Y, p.Second.X, p.Second.Y, p.Distance, p.Used ? 1.0 : 0.0}) list.Push(v);
    return list;
}

std::vector<ControlPair> FitPointsFrom(const JsonValue& object) {
    const std::vector<double> v = NumberList(object, "fitPoints");
    // This also keeps v[i + 4] inside the list: 7 numbers are refused, 10 give two points and an
    // empty list gives none.
    if (v.size() % 5 != 0) Fail("the list \"fitPoints\" does not hold whole points");
    std::vector<ControlPair> points;
    for (std::size_t i = 0; i < v.size(); i += 5) points.push_back({{v[i], v[i + 1]}, {v[i + 2], v[i + 3]}, v[i + 4] != 0});
    return points;
}

std::vector<DistancePair> FitDistancesFrom(const JsonValue& object) {
    const std::vector<double> v = NumberList(object, "fitDistances");
    if (v.size() % 6 != 0) Fail("the list \"fitDistances\" does not hold whole pairs");
    std::vector<DistancePair> pairs;
    // Steps by six, so 12 numbers give two pairs; any last number but 0 means used.
    for (std::size_t i = 0; i < v.size(); i += 6)
        pairs.push_back({{v[i], v[i + 1]}, {v[i + 2], v[i + 3]}, v[i + 4], v[i + 5] != 0});
    return pairs;
}

JsonValue LabelsJson(const std::vector<LabelStore::Label>& labels) {
    JsonValue list = JsonValue::Array();
    for (const auto& l : labels) {
        JsonValue o = JsonValue::Object();
        o.Set("x", static_cast<double>(l.X));
        o.Set("y", static_cast<double>(l.Y));
        o.Set("text", l.Text);
        list.Push(o);
    }
    return list;
}

std::vector<LabelStore::Label> LabelsFrom(const JsonValue& object, const std::string& key) {
    std::vector<LabelStore::Label> labels;
    for (const JsonValue& l : Items(object, key)) {
        if (l.GetType() != JsonValue::Type::Object) Fail("a label is not an object");
        // The range is checked on the double, before narrowing to float can round it.
        labels.push_back({static_cast<float>(Usable(l, "x", UsableCoordinate)),
                          static_cast<float>(Usable(l, "y", UsableCoordinate)), Text(l, "text")});
    }
    return labels;
}

} // namespace kestrava::job_json
