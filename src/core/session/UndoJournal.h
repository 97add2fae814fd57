#pragma once
#include <optional>
#include <vector>

namespace kestrava {

// The kinds of edit Ctrl+Z takes back, each kept by its own part of the engine.
enum class EditKind { Corners, Cutout, Deletion, Items };

// The order the edits were made in, across those parts: Undo takes back the last one whatever its
// kind, Redo makes again the last one taken back; a new edit ends what could be made again.
class UndoJournal {
public:
    void Did(EditKind kind) {
        done_.push_back(kind);
        undone_.clear();
    }
    std::optional<EditKind> LastDone() const { return done_.empty() ? std::nullopt : std::optional(done_.back()); }
    std::optional<EditKind> LastUndone() const {
        return undone_.empty() ? std::nullopt : std::optional(undone_.back());
    }
    // The last edit was taken back (or made again); `keep` false when it could not be and is forgotten.
    void Undone(bool keep = true) { Move(done_, undone_, keep); }
    void Redone(bool keep = true) { Move(undone_, done_, keep); }
    bool CanRedo() const { return !undone_.empty(); }
    void Clear() { done_.clear(), undone_.clear(); }

private:
    static void Move(std::vector<EditKind>& from, std::vector<EditKind>& to, bool keep) {
        if (from.empty()) return;
        if (keep) to.push_back(from.back());
        from.pop_back();
    }
    std::vector<EditKind> done_, undone_;
};

} // namespace kestrava
