#pragma once
#include <vector>

namespace kestrava {

// The accepted points of every figure since the last reset, figure after figure, for the repaint.
// Each figure's last point carries its end mark and the letter it was given (0 for an outline too
// small to count, which keeps its points but has no letter).
class PointList {
public:
    struct Point {
        double X = 0;
        double Y = 0;
        bool End = false;
        int Letter = 0; // figure letter code at an end mark, 0 = none
    };
    static constexpr int WarningCount = 950;
    static constexpr int MaximumCount = 999;

    int Count() const { return static_cast<int>(points_.size()); }
    void Add(double x, double y) { points_.push_back({x, y, false, 0}); }
    void MarkEnd() {
        if (!points_.empty()) points_.back().End = true;
    }
    // Gives the figure that ends at the last end mark its letter.
    void SetLastLetter(int letter) {
        for (auto it = points_.rbegin(); it != points_.rend(); ++it)
            if (it->End) {
                it->Letter = letter;
                return;
            }
    }
    void Clear() { points_.clear(); }
    // Forgets the points of a figure that was never finished (those after the last end mark).
    void DropOpenFigure() {
        while (!points_.empty() && !points_.back().End)
            points_.pop_back();
    }
    const std::vector<Point>& Points() const { return points_; }

private:
    std::vector<Point> points_;
};

} // namespace kestrava
