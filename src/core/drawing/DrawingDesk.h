#pragma once
#include "core/drawing/DrawingState.h"
#include "core/view/PlanView.h"
#include "digitiser/DigitiserState.h"
#include "platform/DisplayModel.h"
#include "platform/SettingsRecord.h"

#include <optional>

namespace kestrava {

// The drawing under the plan: where its sheet lies in tablet counts, what the menus and the drawing
// box show of it, and, with the mouse, the tablet frame taking the sheet's size. The stored tablet
// size in the settings is never changed by it.
class DrawingDesk {
public:
    DrawingDesk(DigitiserState& digitiser, const SettingsRecord& settings, PlanView& plan, DisplayModel& model);

    const DrawingState& State() const { return drawing_; }
    // Replaces the drawing (and its registration) by this one, laid on the tablet frame.
    void Open(DrawingState drawing);
    void Close();
    // The sheet placed by a registration to the tablet: paper mm to counts.
    void Register(const PlaneTransform& paperToCounts, double rmsMm, int points);
    // The sheet's bounding box in counts; none without a drawing.
    std::optional<CountRect> Extent() const;
    // Whether the measuring source is the mouse, whose frame is the sheet.
    bool MouseFrame() const { return settings_.Emulation == "Format7"; }

private:
    void Show();

    DigitiserState& digitiser_;
    const SettingsRecord& settings_;
    PlanView& plan_;
    DisplayModel& model_;
    DrawingState drawing_;
};

} // namespace kestrava
