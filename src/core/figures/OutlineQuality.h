#pragma once
#include "core/figures/Figure.h"

#include <string>
#include <vector>

namespace kestrava {

// The checks on an outline as it closes. `closed` holds its points in tablet counts, the last being
// the snapped closing point (equal to the first); `closingGap` is how far from the start, in counts,
// the closing press was; `countsPerMm` is the tablet resolution. The issues come in a fixed order.
std::vector<QualityIssue> CheckOutline(const std::vector<TabletPoint>& closed, double closingGap,
                                       double countsPerMm);

// How far a closing press may lie from the start before its snapping is worth a word, in mm of paper.
inline constexpr double SnapWarningMm = 1.0;

// "crosses itself" ...: what the status box and the figures list say of an issue.
const char* IssueText(QualityIssue issue);
// "self-crossing" ...: the issue's name in the job file.
const char* IssueKey(QualityIssue issue);
// The issue named `key`; false when the name is unknown.
bool IssueFromKey(const std::string& key, QualityIssue& issue);
// The issues' texts joined by "; ".
std::string DescribeIssues(const std::vector<QualityIssue>& issues);

} // namespace kestrava
