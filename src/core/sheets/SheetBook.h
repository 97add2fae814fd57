#pragma once
#include "core/sheets/Sheet.h"

#include <functional>
#include <string>
#include <vector>

namespace kestrava {

// The sheets of a job and the one shown. A job starts with one sheet, the bare tablet area at the
// settings file's scale; the first drawing opened takes that sheet's place while nothing was traced on
// it, so a job of drawings has no empty tablet sheet in its list.
class SheetBook {
  public:
    explicit SheetBook(double settingsScale = 0);

    const std::vector<Sheet>& Sheets() const { return sheets_; }
    int CurrentIndex() const { return current_; }
    const Sheet& Current() const { return sheets_[static_cast<std::size_t>(current_)]; }
    Sheet& Current() { return sheets_[static_cast<std::size_t>(current_)]; }
    const Sheet* ById(int id) const;
    int IndexOf(int id) const; // -1 when no sheet has it

    struct Opening {
        int Index = 0;
        bool Added = false; // false: the page was in the job already and is shown again
    };
    // Shows the page of a drawing, adding it as a sheet unless the job has it (the same file and page).
    // `inUse` says whether a sheet holds anything (figures, labels); the tablet sheet is replaced only
    // when it holds nothing.
    Opening Open(const DrawingState& drawing, const std::function<bool(int sheetId)>& inUse);

    // Goes to the next (+1) or previous (-1) sheet; false at either end, where it stays.
    bool Step(int direction);
    bool Show(int index);
    // Removes a sheet; the last one left becomes the bare tablet area again. The caller has asked the
    // user and removed the sheet's figures.
    void Close(int index);

    // The scale a figure starting at this point of the current sheet is measured at: the smallest
    // region that holds it, else the sheet's own.
    SheetScale ScaleAt(double xMm, double yMm) const;
    // That smallest region, or none.
    const ScaleRegion* RegionAt(double xMm, double yMm) const;
    // The other sheets whose scale is set, as a sheet without one offers them: "Use 1:100 from
    // plan-a1.pdf page 2".
    struct Offer {
        int SheetId;
        SheetScale Scale;
        std::string Text;
    };
    std::vector<Offer> ScaleOffers() const;

    // Puts a job's sheets back; refused (false) when they cannot be a book (none, two with one id, the
    // current one not among them).
    bool Restore(std::vector<Sheet> sheets, int current);

  private:
    std::vector<Sheet> sheets_;
    int current_ = 0;
    int nextId_ = 1;
    double settingsScale_ = 0;
};

// "1:100", "1:2.5", "1:116270": a scale as lists and status texts show it, to five significant digits.
std::string ScaleText(double denominator);

} // namespace kestrava
