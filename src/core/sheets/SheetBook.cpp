/*
 * Keeps a job's sheets in a list with the index of the shown one, and words their names and scales
 * for display. The book holds at least one sheet at all times, since Current() indexes the list
 * unchecked; the constructor, Close and Restore each see to that. Ids come from a rising counter
 * and outlive changes of position, so figures refer to a sheet by id while the list is walked by
 * index.
 */
#include "core/sheets/SheetBook.h"

#include "platform/Numbers.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace kestrava {

namespace {

// Both parts are needed: an origin other than None and a positive denominator. RegionAt and
// ScaleOffers pass over scales that fail this.
bool Usable(const SheetScale& scale) {
    return scale.Origin != ScaleOrigin::None && scale.Denominator > 0;
}

Sheet TabletArea(int id, double settingsScale) {
    Sheet sheet;
    sheet.Id = id;
    // Without a positive settings scale the origin stays None, and the sheet reads "No scale yet".
    if (settingsScale > 0) sheet.Calibration.Scale = {settingsScale, ScaleOrigin::Settings, {}};
    return sheet;
}

} // namespace

std::string SheetFile(const Sheet& sheet) {
    if (sheet.IsTabletArea()) return "Tablet area";
    const std::string& path = sheet.Drawing.Path;
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string SheetPage(const Sheet& sheet) {
    std::string lower = SheetFile(sheet);
    // The cast parameter matters: std::tolower is undefined for negative char values, which bytes
    // outside ASCII can be.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // The length test comes before the subtraction, which would wrap round for a name shorter than
    // four characters and make compare throw.
    if (sheet.IsTabletArea() || lower.size() < 4 || lower.compare(lower.size() - 4, 4, ".pdf") != 0) return {};
    return std::to_string(sheet.Drawing.Page + 1);
}

std::string SheetName(const Sheet& sheet) {
    const std::string page = SheetPage(sheet);
    return page.empty() ? SheetFile(sheet) : SheetFile(sheet) + " page " + page;
}

std::string SheetScaleText(const SheetScale& scale) {
    std::string origin;
    switch (scale.Origin) {
    case ScaleOrigin::Settings: origin = "as set before"; break;
    case ScaleOrigin::Entered: origin = "set by you"; break;
    case ScaleOrigin::TwoPoints: origin = "from two points"; break;
    case ScaleOrigin::Drawing: origin = "from the drawing"; break;
    case ScaleOrigin::Sheet: origin = "from " + scale.From; break;
    case ScaleOrigin::Dimension: origin = "from a checked dimension"; break;
    case ScaleOrigin::Fit: origin = "from control points"; break;
    // Returns at once, as there is no denominator to put in front of an origin.
    case ScaleOrigin::None: return "No scale yet";
    }
    return ScaleText(scale.Denominator) + " " + origin;
}

std::string ScaleText(double denominator) {
    // Five significant digits: 116273 is shown as 1:116270.
    return "1:" + numbers::General(numbers::RoundedToDigits(denominator, 5));
}

// The first sheet gets id 1, so 0 is never given out here and can mean a figure without a sheet.
SheetBook::SheetBook(double settingsScale) : settingsScale_(settingsScale) {
    sheets_.push_back(TabletArea(nextId_++, settingsScale_));
}

// The pointer goes into the vector, so Open, Close or Restore can leave it dangling; keep the id
// instead.
const Sheet* SheetBook::ById(int id) const {
    const int index = IndexOf(id);
    return index < 0 ? nullptr : &sheets_[static_cast<std::size_t>(index)];
}

int SheetBook::IndexOf(int id) const {
    for (std::size_t i = 0; i < sheets_.size(); ++i)
        if (sheets_[i].Id == id) return static_cast<int>(i);
    return -1;
}

SheetBook::Opening SheetBook::Open(const DrawingState& drawing, const std::function<bool(int)>& inUse) {
    for (std::size_t i = 0; i < sheets_.size(); ++i)
        if (sheets_[i].Drawing.Path == drawing.Path && sheets_[i].Drawing.Page == drawing.Page) {
            // The sheet already in the book keeps its own registration, calibration and regions;
            // nothing is copied from the drawing passed in.
            current_ = static_cast<int>(i);
            return {current_, false};
        }
    Sheet sheet;
    sheet.Id = nextId_++;
    sheet.Drawing = drawing;
    // The replacing sheet has a fresh id: tablet area 1 gives way to sheet 2, and id 1 is not used
    // again by the counter.
    if (sheets_.size() == 1 && sheets_[0].IsTabletArea() && !inUse(sheets_[0].Id)) {
        sheets_[0] = std::move(sheet);
        current_ = 0;
    } else {
        sheets_.push_back(std::move(sheet));
        current_ = static_cast<int>(sheets_.size()) - 1;
    }
    return {current_, true};
}

bool SheetBook::Step(int direction) {
    return Show(current_ + (direction < 0 ? -1 : 1));
}

bool SheetBook::Show(int index) {
    if (index < 0 || index >= static_cast<int>(sheets_.size())) return false;
    current_ = index;
    return true;
}

void SheetBook::Close(int index) {
    if (index < 0 || index >= static_cast<int>(sheets_.size())) return;
    sheets_.erase(sheets_.begin() + index);
    if (sheets_.empty()) sheets_.push_back(TabletArea(nextId_++, settingsScale_));
    // Keeps the same sheet shown when an earlier one goes: with index 2 shown, closing 0 makes it
    // 1. Closing the shown sheet shows the one that moves into its place, or the new last one if
    // it was at the end.
    if (current_ > index || current_ >= static_cast<int>(sheets_.size())) current_ = std::max(0, current_ - 1);
}

SheetScale SheetBook::ScaleAt(double xMm, double yMm) const {
    const ScaleRegion* region = RegionAt(xMm, yMm);
    return region ? region->Scale : Current().Calibration.Scale;
}

const ScaleRegion* SheetBook::RegionAt(double xMm, double yMm) const {
    const ScaleRegion* best = nullptr;
    // The strict comparison lets the earlier region win between equal areas. A 20 by 10 mm region
    // (200) inside a 100 by 100 mm one (10000) wins wherever it holds the point.
    for (const ScaleRegion& region : Current().Regions)
        if (Usable(region.Scale) && region.Holds(xMm, yMm) && (!best || region.AreaMm2() < best->AreaMm2()))
            best = &region;
    return best;
}

std::vector<SheetBook::Offer> SheetBook::ScaleOffers() const {
    std::vector<Offer> offers;
    for (std::size_t i = 0; i < sheets_.size(); ++i) {
        if (static_cast<int>(i) == current_ || !Usable(sheets_[i].Calibration.Scale)) continue;
        const Sheet& other = sheets_[i];
        // The offered scale carries this sheet's name as its origin, so once taken it reads like
        // "1:100 from plan-a1.pdf page 2".
        offers.push_back({other.Id, {other.Calibration.Scale.Denominator, ScaleOrigin::Sheet, SheetName(other)},
                          "Use " + ScaleText(other.Calibration.Scale.Denominator) + " from " + SheetName(other)});
    }
    return offers;
}

bool SheetBook::Restore(std::vector<Sheet> sheets, int current) {
    if (sheets.empty() || current < 0 || current >= static_cast<int>(sheets.size())) return false;
    std::set<int> ids;
    // Every check runs before a member is touched, so a refused job leaves the book as it was. Ids
    // must be positive and unique.
    for (const Sheet& sheet : sheets)
        if (sheet.Id <= 0 || !ids.insert(sheet.Id).second) return false;
    sheets_ = std::move(sheets);
    current_ = current;
    // The set is ordered, so its last id is the greatest: ids 2, 5 and 3 make the next one 6.
    nextId_ = *ids.rbegin() + 1;
    return true;
}

} // namespace kestrava
