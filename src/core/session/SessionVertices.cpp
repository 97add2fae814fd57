#include "core/session/Session.h"

namespace kestrava {

bool Session::PlanEditsFigures() const {
    // A press that traces, or that a wait of its own is for (a label, a region's corners, a scale's two
    // points, a registration, a cut-out), never selects or edits a figure.
    return digitiser_.MeasureStatus != "Measuring" && !labelWait_ && !corners_.Active() && !capture_.Active() &&
           !registration_.Active() && cutoutOf_ == 0;
}

std::vector<TabletPoint> Session::SelectedVertices() const {
    return PlanEditsFigures() ? vertices_.Vertices(plan_.Highlight()) : std::vector<TabletPoint>{};
}

namespace {
bool Done(DisplayModel& model, const std::optional<std::string>& refusal) {
    if (refusal) model.SetText("TxtStatus", *refusal);
    return !refusal;
}
} // namespace

void Session::SelectFigureOnPlan(int letter) {
    SelectFigure(letter);
    // The figures list shows the selection too.
    figures_.FigureChanged();
    if (letter == 0 || plan_.Highlight() != letter) return;
    if (auto refusal = vertices_.Refusal(letter)) model_.SetText("TxtStatus", *refusal);
}

bool Session::MoveVertex(std::size_t vertex, TabletPoint to) {
    DropVertex();
    if (!Done(model_, vertices_.Move(plan_.Highlight(), vertex, to))) return false;
    Did(EditKind::Corners);
    ShowPlan();
    return true;
}

bool Session::InsertVertex(std::size_t after, TabletPoint at) {
    DropVertex();
    if (!Done(model_, vertices_.InsertAfter(plan_.Highlight(), after, at))) return false;
    Did(EditKind::Corners);
    ShowPlan();
    return true;
}

bool Session::RemoveVertex(std::size_t vertex) {
    DropVertex();
    if (!Done(model_, vertices_.Remove(plan_.Highlight(), vertex))) return false;
    Did(EditKind::Corners);
    ShowPlan();
    return true;
}

bool Session::DragVertex(std::size_t vertex, TabletPoint to) {
    if (digitiser_.MeasureStatus == "Measuring") return false;
    if (!Done(model_, vertices_.Drag(plan_.Highlight(), vertex, to))) return false;
    ShowPlan();
    return true;
}

void Session::DropVertex() {
    if (vertices_.EndDrag()) Did(EditKind::Corners);
}

} // namespace kestrava
