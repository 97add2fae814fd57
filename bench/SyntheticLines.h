#pragma once
// A page of drawn lines as a busy CAD sheet has them, for the snapping benchmarks: an A0 sheet
// (841 x 1189 mm) of about a million pieces: a grid of long walls, small rooms, patches of 45-degree
// hatching 0.5 mm apart, and circles flattened into 16 pieces each.
#include "platform/DrawnLines.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>

namespace kestrava::bench {

inline constexpr double A0Width = 841, A0Height = 1189;

inline DrawnLines BusyA0Page(std::size_t target = 1'000'000) {
    DrawnLines lines;
    lines.Segments.reserve(target + 64);
    std::mt19937 random(2027);
    std::uniform_real_distribution<double> x(10, A0Width - 30), y(10, A0Height - 30), size(1, 20);
    auto add = [&](double x0, double y0, double x1, double y1,
                   std::uint8_t flags = DrawnSegment::StartIsEnd | DrawnSegment::FinishIsEnd | DrawnSegment::Straight) {
        lines.Segments.push_back({x0, y0, x1, y1, flags});
    };
    for (int i = 0; i < 200; ++i) {
        add(5, 5 + i * 5.9, A0Width - 5, 5 + i * 5.9);
        add(5 + i * 4.2, 5, 5 + i * 4.2, A0Height - 5);
    }
    const std::size_t quarter = target / 4;
    while (lines.Segments.size() < quarter) {
        const double left = x(random), top = y(random), w = size(random), h = size(random);
        add(left, top, left + w, top);
        add(left + w, top, left + w, top + h);
        add(left + w, top + h, left, top + h);
        add(left, top + h, left, top);
    }
    while (lines.Segments.size() < 2 * quarter + quarter / 2) {
        // A 20 mm patch of hatching: its lines run corner to corner at 45 degrees, 0.5 mm apart.
        const double left = x(random), top = y(random);
        for (double d = 0.5; d < 40; d += 0.5 * std::numbers::sqrt2) {
            const double x0 = left + std::max(0.0, d - 20), y0 = top + std::min(d, 20.0);
            const double x1 = left + std::min(d, 20.0), y1 = top + std::max(0.0, d - 20);
            add(x0, y0, x1, y1);
        }
    }
    while (lines.Segments.size() < target) {
        const double cx = x(random), cy = y(random), r = size(random) / 2;
        constexpr int pieces = 16;
        for (int k = 0; k < pieces; ++k) {
            const double a = 2 * std::numbers::pi * k / pieces, b = 2 * std::numbers::pi * (k + 1) / pieces;
            // A whole circle has no end point and its pieces no mid points.
            add(cx + r * std::cos(a), cy + r * std::sin(a), cx + r * std::cos(b), cy + r * std::sin(b), 0);
        }
    }
    lines.Segments.resize(target);
    return lines;
}

} // namespace kestrava::bench
