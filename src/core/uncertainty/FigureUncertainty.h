#pragma once
#include "core/geometry/Geometry.h"

#include <vector>

// How far a traced figure can be trusted: the standard uncertainty of its length and area from the
// uncertainty of each traced point. Each point is taken to be off by an independent error of
// standard deviation u along each axis; the figure's value moves with its gradient in every
// coordinate, and the variances add up.
namespace kestrava {

struct CountPoint {
    double X = 0;
    double Y = 0;
};

// Variance (square metres squared) of a closed outline's area, vertices in counts without the closing
// repeat of the first: u^2 = 1/4 sum over i of (y[i+1] - y[i-1])^2 ux^2 + (x[i-1] - x[i+1])^2 uy^2,
// ux, uy in counts, carried through the map by its determinant squared.
double OutlineAreaVariance(const std::vector<CountPoint>& vertices, double ux, double uy, const LinearMap& map);

// Variance (square metres) of a polyline's length through the map, points in counts in tracing order.
// An outline passes its vertices with the first repeated at the end. Neighbouring segments share their
// vertex, so a point on a straight run adds nothing and a corner adds most.
double PolylineLengthVariance(const std::vector<CountPoint>& points, double ux, double uy, const LinearMap& map);

// What noise adds to a polyline's length beyond the first order: each segment's error across it
// lengthens it on average (by the error's variance across over twice its length, and a little more
// where the error is not small against the segment), and that lengthening itself varies. Points as
// for PolylineLengthVariance.
struct Lengthening {
    double Bias = 0;     // metres
    double Variance = 0; // square metres
};
Lengthening PolylineLengthening(const std::vector<CountPoint>& points, double ux, double uy, const LinearMap& map);

// The second-order share of an outline's area variance (square metres squared) from n vertices: the
// products of two points' errors, n ux^2 uy^2 / 2 in counts. Small against the first order unless
// the vertices lie closer together than a few times their error.
double OutlineAreaSecondOrderVariance(std::size_t vertices, double ux, double uy, const LinearMap& map);

// The standard uncertainty of a point along each axis, in counts, from an accuracy: the error is taken
// as spread evenly over plus or minus the accuracy, which gives accuracy / sqrt(3).
double AxisUncertainty(double accuracyCounts);

// The least a reading can be off along each axis, in counts, from the step the instrument reads in (a
// count, a screen pixel): a reading is the nearest step, spread evenly over plus or minus half a step,
// which gives step / sqrt(12). Tracing again does not average it away where every tracing reads the
// same step.
double ResolutionUncertainty(double stepCounts);

} // namespace kestrava
