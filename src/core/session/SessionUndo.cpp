#include "core/session/Session.h"

namespace kestrava {

void Session::Did(EditKind kind) {
    journal_.Did(kind);
    vertices_.ClearRedo();
    cutouts_.ClearRedo();
    itemEdits_.ClearRedo();
    restored_.clear();
    ShowRedo();
}

void Session::ClearUndo() {
    journal_.Clear();
    vertices_.Clear();
    cutouts_.Clear();
    itemEdits_.Clear();
    deleted_.clear();
    restored_.clear();
    ShowRedo();
}

void Session::ShowRedo() { model_.SetEnabled("MnuRedo", journal_.CanRedo()); }

void Session::Undo() {
    if (loop_.RemoveLastPoint()) {
        ShowPlan();
        return;
    }
    DropVertex();
    // An edit whose part was emptied since (a sheet closed with its figures) is passed over.
    while (const auto kind = journal_.LastDone()) {
        // A deleted figure comes back on its own sheet; while that cannot be shown, nothing is taken back.
        if (const FigureBook::Deletion* d = figures_.LastDeletion();
            *kind == EditKind::Deletion && d && !deleted_.empty() && d->Figure.Letter == deleted_.back() &&
            d->Figure.Sheet != 0 && d->Figure.Sheet != sheets_.Current().Id) {
            const int index = sheets_.IndexOf(d->Figure.Sheet);
            if (index < 0 || !ShowSheet(index)) return;
        }
        const bool undone = UndoOne(*kind);
        journal_.Undone(undone);
        if (undone) {
            UndoStepShown(*kind);
            break;
        }
    }
    ShowRedo();
}

void Session::Redo() {
    if (digitiser_.MeasureStatus == "Measuring") return;
    DropVertex();
    while (const auto kind = journal_.LastUndone()) {
        const bool redone = RedoOne(*kind);
        journal_.Redone(redone);
        if (redone) {
            UndoStepShown(*kind);
            break;
        }
    }
    ShowRedo();
}

void Session::UndoStepShown(EditKind kind) {
    if (kind == EditKind::Items) itemListeners_.Tell();
    ShowPlan();
}

bool Session::UndoOne(EditKind kind) {
    switch (kind) {
    case EditKind::Corners: return vertices_.Undo();
    case EditKind::Cutout: return cutouts_.Undo();
    case EditKind::Items: return itemEdits_.Undo();
    case EditKind::Deletion: {
        // A deletion gone with its sheet is passed over, not mistaken for the one before it.
        if (deleted_.empty()) return false;
        const int letter = deleted_.back();
        deleted_.pop_back();
        const FigureBook::Deletion* d = figures_.LastDeletion();
        if (!d || d->Figure.Letter != letter || !edits_.UndoDeletion()) return false;
        restored_.push_back(letter);
        return true;
    }
    }
    return false;
}

bool Session::RedoOne(EditKind kind) {
    switch (kind) {
    case EditKind::Corners: return vertices_.Redo();
    case EditKind::Cutout: return cutouts_.Redo();
    case EditKind::Items: return itemEdits_.Redo();
    case EditKind::Deletion: {
        if (restored_.empty()) return false;
        const int letter = restored_.back();
        restored_.pop_back();
        const Figure* figure = figures_.FindLetter(letter);
        if (!figure) return false;
        // Deleted again on its own sheet, as it was the first time.
        if (figure->Sheet != 0 && figure->Sheet != sheets_.Current().Id) {
            const int index = sheets_.IndexOf(figure->Sheet);
            if (index < 0 || !ShowSheet(index)) return false;
        }
        if (!edits_.Delete(letter)) return false;
        deleted_.push_back(letter);
        if (plan_.Highlight() == letter) plan_.SetHighlight(0);
        return true;
    }
    }
    return false;
}

} // namespace kestrava
