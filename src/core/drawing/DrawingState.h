#pragma once
#include "calibration/PointFit.h"

#include <string>

namespace kestrava {

// The drawing under the plan, as the job file records it and the plan view places it. Paper
// coordinates are millimetres from the sheet's top-left corner, x right and y down.
struct DrawingState {
    std::string Path;   // as opened (absolute)
    std::string Name;   // the file's name, as the status box shows it
    int Page = 0;       // 0-based page of a PDF file; 0 for a scan
    int PageCount = 1;
    std::string Sha256; // of the file's bytes, lower-case hex
    double WidthMm = 0;
    double HeightMm = 0;
    double Dpi = 0; // a scan's dots per inch as used; 0 for a PDF page
    // Paper millimetres to tablet counts. Until a registration is made, the sheet lies on the tablet
    // frame with its top-left corner at the frame's top-left corner.
    PlaneTransform PaperToCounts;
    bool Registered = false;
    // The registration's quality, kept with it: the standard error of one coordinate from the
    // residuals (their squares over the degrees of freedom the fit leaves), in paper mm.
    double RegistrationRmsMm = 0;
    int RegistrationPoints = 0;

    bool Open() const { return !Path.empty(); }
};

// The sheet on a tablet frame of the given height (mm) at `resolution` lines per mm: top-left corners
// together, y turned upwards.
PlaneTransform UnregisteredPlacement(double tabletHeightMm, double resolution);

} // namespace kestrava
