#include "core/session/Session.h"

namespace kestrava {

std::vector<TabletPoint> Session::SelectedVertices() const {
    return digitiser_.MeasureStatus == "Measuring" ? std::vector<TabletPoint>{} : vertices_.Vertices(plan_.Highlight());
}

namespace {
bool Done(DisplayModel& model, const std::optional<std::string>& refusal) {
    if (refusal) model.SetText("TxtStatus", *refusal);
    return !refusal;
}
} // namespace

bool Session::MoveVertex(std::size_t vertex, TabletPoint to) {
    if (!Done(model_, vertices_.Move(plan_.Highlight(), vertex, to))) return false;
    ShowPlan();
    return true;
}

bool Session::InsertVertex(std::size_t after, TabletPoint at) {
    if (!Done(model_, vertices_.InsertAfter(plan_.Highlight(), after, at))) return false;
    ShowPlan();
    return true;
}

bool Session::RemoveVertex(std::size_t vertex) {
    if (!Done(model_, vertices_.Remove(plan_.Highlight(), vertex))) return false;
    ShowPlan();
    return true;
}

void Session::Redo() {
    if (vertices_.Redo()) ShowPlan();
}

} // namespace kestrava
