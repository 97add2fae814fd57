#pragma once
#include <QString>

#include <functional>
#include <string>

namespace kestrava {

class Dialogs;
class JobFiles;

// Where a job's drawing opens from, once the user has answered what there was to ask.
struct JobDrawingPlace {
    enum class Then { Open, OpenWithout, Cancel };
    Then Answer = Then::Open;
    QString Path;         // the file to open, when Open
    bool Revised = false; // the file is not the one the job was saved with (its SHA-256 differs)
    bool Moved = false;   // the file lies elsewhere than the job says
};

// The job's drawing, recorded at `recorded` with `sha256`. Unchanged at its place, it opens from there
// without a question. Gone, the user may locate it (`locate` shows a file dialog, starting from the
// file gone, and gives the file chosen or nothing) or open the job without it; a file whose SHA-256
// differs, at its place or located, is a revised drawing: the takeoff may be opened over it (its
// figures stay where they are) or without it. Cancel leaves the job unopened.
JobDrawingPlace PlaceJobDrawing(const QString& recorded, const std::string& sha256, const JobFiles& files,
                                Dialogs& dialogs, const std::function<QString(const QString& gone)>& locate);

} // namespace kestrava
