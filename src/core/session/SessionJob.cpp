// The session's side of job files: what a job holds, taken from the running session and put back.
#include "core/session/Session.h"

#include "calibration/UnitTable.h"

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
    for (const std::string& name : JobControlNames()) {
        const ControlState& c = model_.Get(name);
        job.Controls.push_back({name, c.Text, c.Visible, c.Enabled});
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

void Session::RestoreJob(const Job& job) {
    loop_.AbandonFigure();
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
    for (auto& f : figures)
        for (auto& p : f.Points) p.X *= k, p.Y *= k;
    figures_.Restore(std::move(figures));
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
    ShowPlan();
}

void Session::ShowPlan() {
    // Before Start the history windows stay hidden, as they always have.
    if (digitiser_.Running) RedrawPlan();
    else plan_.Redraw();
}

} // namespace kestrava
