#pragma once
#include <cstddef>
#include <utility>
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
        int Marker = 0; // a count's marker, numbered from 1 and joined to no other point; 0 for a vertex
        // A point on an arc: the segment from the point before it to the point after it is the arc
        // through the three, not two lines.
        bool Arc = false;
    };
    static constexpr int WarningCount = 950;
    static constexpr int MaximumCount = 999;

    int Count() const { return static_cast<int>(points_.size()); }
    void Add(double x, double y) { points_.push_back({x, y, false, 0}); }
    void AddMarker(double x, double y, int number) { points_.push_back({x, y, false, 0, number}); }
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
    void SetLastArc(bool arc) {
        if (!points_.empty()) points_.back().Arc = arc;
    }
    void Clear() { points_.clear(); }
    const std::vector<Point>& Points() const { return points_; }

    // The points of the figure being traced: those after the last end mark.
    int OpenCount() const {
        int n = 0;
        for (auto it = points_.rbegin(); it != points_.rend() && !it->End; ++it) ++n;
        return n;
    }
    void RemoveLast() {
        if (!points_.empty()) points_.pop_back();
    }
    // [first, end) of the figure whose end mark carries `letter`; first == end when there is none.
    std::pair<std::size_t, std::size_t> RangeOfLetter(int letter) const {
        for (std::size_t i = 0; i < points_.size(); ++i) {
            if (!points_[i].End || points_[i].Letter != letter) continue;
            std::size_t first = i;
            while (first > 0 && !points_[first - 1].End) --first;
            return {first, i + 1};
        }
        return {0, 0};
    }
    std::vector<Point> Take(std::size_t first, std::size_t end) {
        std::vector<Point> taken(points_.begin() + static_cast<std::ptrdiff_t>(first),
                                 points_.begin() + static_cast<std::ptrdiff_t>(end));
        points_.erase(points_.begin() + static_cast<std::ptrdiff_t>(first),
                      points_.begin() + static_cast<std::ptrdiff_t>(end));
        return taken;
    }
    void Insert(std::size_t at, const std::vector<Point>& points) {
        if (at > points_.size()) at = points_.size();
        points_.insert(points_.begin() + static_cast<std::ptrdiff_t>(at), points.begin(), points.end());
    }
    void Restore(std::vector<Point> points) { points_ = std::move(points); }

private:
    std::vector<Point> points_;
};

} // namespace kestrava
