#pragma once
#include <algorithm>
#include <string>
#include <vector>

namespace kestrava {

// What the two tables of a calibration by points share: how counts, units and the tablet's accuracy
// relate, the rows the user placed, and which of them the fit was given (rows without their typed
// values take no part).
template <typename Row>
class FitRows {
public:
    const std::vector<Row>& Rows() const { return rows_; }

protected:
    FitRows(double countsPerMm, double unitsPerMetre, double accuracyMm, std::string unitText)
        : countsPerMm_(countsPerMm), unitsPerMetre_(unitsPerMetre), accuracyMm_(accuracyMm),
          unitText_(std::move(unitText)) {}

    Row* At(int row) { return row < 0 || row >= static_cast<int>(rows_.size()) ? nullptr : &rows_[row]; }
    bool EraseAt(int row) {
        if (!At(row)) return false;
        rows_.erase(rows_.begin() + row);
        return true;
    }
    // The row's place among those given to the fit, -1 when it was not given.
    int FittedIndex(int row) const {
        const auto it = std::find(fitted_.begin(), fitted_.end(), row);
        return it == fitted_.end() ? -1 : static_cast<int>(it - fitted_.begin());
    }
    int RowOfFitted(int index) const { return index < 0 ? -1 : fitted_[static_cast<std::size_t>(index)]; }

    double countsPerMm_;
    double unitsPerMetre_;
    double accuracyMm_;
    std::string unitText_;
    std::vector<Row> rows_;
    std::vector<int> fitted_; // the rows given to the fit, in that order
};

} // namespace kestrava
