// The session's side of job files: what a job holds, taken from the running session and put back.
#include "core/session/Session.h"

#include "calibration/UnitTable.h"

#include <algorithm>

namespace kestrava {

Job Session::CaptureJob() const {
    Job job;
    job.Resolution = digitiser_.Resolution;
    job.TabletWidth = digitiser_.TabletWidth;
    job.TabletHeight = digitiser_.TabletHeight;
    job.Calibration = {digitiser_.Resolution, calibration_.Scale(), calibration_.UnitName(),
                       calibration_.UnitsPerMetre(), calibration_.SlopeFactor(), model_.Text("TxtSlope"),
                       calibration_.Depth(), calibration_.Rate(), calibration_.RatePer(), settings_.RateDesc,
                       calibration_.FitPoints(), calibration_.FitDistancePairs()};
    // The finished figures only: a figure being traced is left out.
    const auto& points = points_.Points();
    const std::size_t open = static_cast<std::size_t>(points_.OpenCount());
    job.Plan.assign(points.begin(), points.end() - static_cast<std::ptrdiff_t>(open));
    job.Figures = figures_.Figures();
    job.Labels = labels_.Labels();
    job.Totals = results_.Saved();
    job.Earthworks = cutFill_.Saved();
    job.Items = items_.Items();
    job.CurrentItem = items_.Current();
    for (const std::string& name : JobControlNames()) {
        const ControlState& c = model_.Get(name);
        job.Controls.push_back({name, c.Text, c.Visible, c.Enabled});
    }
    // A job of one sheet without scale regions is what a job always was; only more needs the sheets.
    if (sheets_.Sheets().size() > 1 || !sheets_.Current().Regions.empty()) {
        job.Sheets = sheets_.Sheets();
        job.CurrentSheet = sheets_.CurrentIndex();
        Sheet& shown = job.Sheets[static_cast<std::size_t>(job.CurrentSheet)];
        shown = ShownSheet();
        // The shown sheet's points and labels are the job's own.
        shown.Plan.clear();
        shown.Labels.clear();
    }
    return job;
}

TableUnits Session::FigureUnits() const {
    TableUnits units;
    units.UnitsPerMetre = calibration_.UnitsPerMetre();
    if (const UnitRow* row = FindUnit(calibration_.UnitName())) {
        units.Length = row->LengthHeader;
        units.Area = row->AreaHeader;
        units.Volume = row->VolumeHeader;
    }
    units.Derived = settings_.RateDesc;
    return units;
}

// The job's control-point or distance fit, its presses moved to this tablet's resolution as the
// job's points are.
void Session::RestoreFit(const Job& job) {
    const double k = JobCountsFactor(job, digitiser_.Resolution);
    std::vector<ControlPair> points = job.Calibration.FitPoints;
    for (ControlPair& p : points) p.Source = {p.Source.X * k, p.Source.Y * k};
    std::vector<DistancePair> distances = job.Calibration.FitDistances;
    for (DistancePair& p : distances) {
        p.First = {p.First.X * k, p.First.Y * k};
        p.Second = {p.Second.X * k, p.Second.Y * k};
    }
    if (!points.empty()) calibration_.UseFit(std::move(points));
    else if (!distances.empty()) calibration_.UseDistanceFit(std::move(distances));
}

// A job's sheets, their points, labels and fits moved to this tablet's resolution as the job's are.
void Session::RestoreSheets(const Job& job) {
    const double k = job.Resolution > 0 ? digitiser_.Resolution / job.Resolution : 1;
    std::vector<Sheet> sheets = job.Sheets;
    for (Sheet& sheet : sheets) {
        for (auto& p : sheet.Plan) p.X *= k, p.Y *= k;
        for (auto& l : sheet.Labels) l.X = static_cast<float>(l.X * k), l.Y = static_cast<float>(l.Y * k);
        for (ControlPair& p : sheet.Calibration.FitPoints) p.Source = {p.Source.X * k, p.Source.Y * k};
        for (DistancePair& p : sheet.Calibration.FitDistances) {
            p.First = {p.First.X * k, p.First.Y * k};
            p.Second = {p.Second.X * k, p.Second.Y * k};
        }
        if (sheet.Drawing.Registered) {
            PlaneTransform& t = sheet.Drawing.PaperToCounts;
            t = {t.A * k, t.B * k, t.C * k, t.D * k, t.Tx * k, t.Ty * k};
        }
    }
    sheets_.Restore(std::move(sheets), job.CurrentSheet);
}

void Session::RestoreJob(const Job& job) {
    loop_.AbandonFigure();
    // The job is one sheet, at its own scale; its drawing, if it has one, is that sheet's.
    sheets_ = SheetBook(job.Calibration.Scale);
    sheets_.Current().Calibration.Scale.Origin = ScaleOrigin::Entered;
    if (!job.Sheets.empty()) RestoreSheets(job);
    // A job of sheets names its drawings: the one the shell opens next is found among them by its path.
    jobDrawingPending_ = job.Sheets.empty() && job.Drawing.has_value();
    desk_.Close();
    if (SheetShown) SheetShown(sheets_.Current());
    ShowSheetMenus();
    sheetListeners_.Tell();
    settings_.Depth = job.Calibration.Depth;
    settings_.Rate = job.Calibration.Rate;
    settings_.RatePer = job.Calibration.RatePer;
    settings_.RateDesc = job.Calibration.RateDescription;
    calibration_.SetUnits(job.Calibration.Units);
    calibration_.LeaveFit();
    calibration_.SetScale(job.Calibration.Scale);
    RestoreFit(job);
    calibration_.RestoreSlope(job.Calibration.SlopeFactor, job.Calibration.Slope);
    calibration_.ApplyStartupDepthAndRate();
    calibration_.ApplyRateCaptions();

    // Points are kept in counts; a tablet of another resolution puts them on the same millimetres.
    const double k = JobCountsFactor(job, digitiser_.Resolution);
    std::vector<PointList::Point> plan = job.Plan;
    for (auto& p : plan) p.X *= k, p.Y *= k;
    points_.Restore(std::move(plan));
    std::vector<Figure> figures = job.Figures;
    for (auto& f : figures) {
        for (auto& p : f.Points) p.X *= k, p.Y *= k;
        for (auto& c : f.Cutouts)
            for (auto& p : c.Points) p.X *= k, p.Y *= k;
        if (job.Sheets.empty()) f.Sheet = sheets_.Current().Id;
    }
    // A job without items (every older one) has none; the file's reader has checked those it has.
    if (!items_.Restore(job.Items, job.CurrentItem)) items_.Restore({}, 0);
    figures_.Restore(std::move(figures));
    ClearUndo();
    cutoutOf_ = 0;
    itemListeners_.Tell();
    // The last figure's plus-minus in the units in force, so that a change of unit carries it along.
    lastUncertainty_ = {};
    if (const Figure* last = figures_.Last())
        lastUncertainty_ = InOtherUnits(last->Uncertainty, last->Calibration.UnitsPerMetre > 0
                                                               ? calibration_.UnitsPerMetre() / last->Calibration.UnitsPerMetre
                                                               : 1);
    labels_.Clear();
    for (const auto& l : job.Labels)
        labels_.Add(static_cast<float>(l.X * k), static_cast<float>(l.Y * k), l.Text);

    results_.Restore(job.Totals);
    cutFill_.Restore(job.Earthworks);
    for (const JobControl& c : job.Controls) {
        model_.SetText(c.Name, c.Text);
        model_.SetVisible(c.Name, c.Visible);
        model_.SetEnabled(c.Name, c.Enabled);
    }
    plan_.SetHighlight(0);
    // Figures traced on a drawing's sheet may lie past the tablet: they stay within reach without it.
    plan_.SetFiguresExtent(FiguresExtent());
    FitToFigures();
}

std::optional<CountRect> Session::FiguresExtent() const {
    const auto& points = points_.Points();
    if (points.empty()) return std::nullopt;
    CountRect extent{points[0].X, points[0].Y, points[0].X, points[0].Y};
    for (const auto& p : points) extent = United(extent, {p.X, p.Y, p.X, p.Y});
    // Room around the figures: a twentieth of their size, at least 5 mm of paper.
    const double room = std::max(0.05 * std::max(extent.Width(), extent.Height()), 5 * digitiser_.Resolution);
    return CountRect{extent.Left - room, extent.Top + room, extent.Right + room, extent.Bottom - room};
}

void Session::FitToFigures() {
    plan_.SetFrame();
    if (const auto extent = FiguresExtent()) plan_.View().FitTo(*extent);
    else plan_.View().Fit();
    plan_.SetFrame();
    // What the old frame showed beside the tablet must not stay there under the new one.
    if (digitiser_.Running || desk_.State().Open()) services_.Plan.Erase();
    ShowPlan();
    services_.Hooks.PlanViewMoved();
}

void Session::ShowPlan() {
    // Before Start the history windows stay hidden, as they always have.
    if (digitiser_.Running) RedrawPlan();
    else plan_.Redraw();
}

} // namespace kestrava
