#pragma once
#include "calibration/DistanceFit.h"
#include "calibration/PointFit.h"
#include "core/geometry/PointList.h"
#include "core/view/LabelStore.h"
#include "platform/JsonValue.h"

#include <optional>
#include <string>
#include <vector>

// The job file's JSON pieces that the job and its sheets share: reading a field that must be there, of
// its kind and in range (else JobFormatError naming it), and the plan and labels both ways.
namespace kestrava::job_json {

[[noreturn]] void Fail(const std::string& what);
const JsonValue& Need(const JsonValue& object, const std::string& key, JsonValue::Type type);
// A finite number.
double Number(const JsonValue& object, const std::string& key);
// A number that typed input would take too: a job the program could not have saved is refused, so
// that nothing in it turns into an infinite length or a number the next save cannot write.
double Usable(const JsonValue& object, const std::string& key, bool (*usable)(double));
// A point or a label, in tablet counts: far beyond any tablet (10 m at 100000 lines per mm) is a
// damaged job.
bool UsableCoordinate(double counts);
int Integer(const JsonValue& object, const std::string& key, int low, int high);
const std::string& Text(const JsonValue& object, const std::string& key);
// A number, or null for a value that does not apply; a missing field counts as null.
std::optional<double> MaybeNumber(const JsonValue& object, const std::string& key);
const std::vector<JsonValue>& Items(const JsonValue& object, const std::string& key);
std::vector<double> NumberList(const JsonValue& object, const std::string& key);

// The stored points, one entry a figure: its letter and its points.
JsonValue PlanJson(const std::vector<PointList::Point>& plan);
// The list `key` of `object` read back as stored points.
// True when a figure of the plan has an arc: such a job needs version 2 of the file.
bool PlanHasArcs(const std::vector<PointList::Point>& plan);
std::vector<PointList::Point> PlanFrom(const JsonValue& object, const std::string& key = "plan");
// A fit's points as x, y, X, Y, used (counts, metres), and its pairs as x1, y1, x2, y2, metres, used,
// one after another; read back from the lists "fitPoints" and "fitDistances" of `object`.
JsonValue FitPointsJson(const std::vector<ControlPair>& points);
JsonValue FitDistancesJson(const std::vector<DistancePair>& pairs);
std::vector<ControlPair> FitPointsFrom(const JsonValue& object);
std::vector<DistancePair> FitDistancesFrom(const JsonValue& object);

JsonValue LabelsJson(const std::vector<LabelStore::Label>& labels);
std::vector<LabelStore::Label> LabelsFrom(const JsonValue& object, const std::string& key = "labels");

} // namespace kestrava::job_json
