/*
 * Settles which file a job's drawing opens from by comparing SHA-256 sums and asking the user
 * where they don't settle it. PlaceJobDrawing first loops until a file can be read, then asks once
 * more if its sum differs from the recorded one. Each question is a text built here plus a list of
 * choices, and Dialogs gives back the index of the answer.
 */
#include "shell/takeoff/JobDrawingPlace.h"

#include "platform/Dialogs.h"
#include "platform/JobFiles.h"
#include "shell/takeoff/ShownPath.h"

#include <QDir>
#include <QFileInfo>

#include <optional>
#include <vector>

namespace kestrava {

namespace {

// The questions' texts, side by side.
const std::string Title = "Open Job";
std::string Gone(const QString& recorded) {
    return "The drawing " + ShownPath(recorded).toStdString() + " of this job cannot be found.\r\nLocate it, or open the job "
           "without its drawing?";
}
std::string Unreadable(const QString& chosen) {
    return "The file " + ShownPath(chosen).toStdString() + " cannot be read.\r\nLocate the drawing elsewhere, or open the job "
           "without it?";
}
std::string Revised(const QString& file, bool located) {
    const std::string what = located ? "The file " + ShownPath(file).toStdString() +
                                           " is not the drawing this job was saved with: the drawing was revised."
                                     : "The drawing " + ShownPath(file).toStdString() +
                                           " has changed since the job was saved: it was revised.";
    return what + "\r\nOpen the takeoff over the revised drawing? Its figures stay where they were traced, and may "
                  "no longer lie on what they measured.";
}
// PlaceJobDrawing reads the answers by index, 0 and 1, in both lists, so their order must stay;
// another index counts as Cancel.
const std::vector<std::string> LocateChoices{"Locate...", "Open Without Drawing"};
const std::vector<std::string> RevisedChoices{"Open Over Revised Drawing", "Open Without Drawing"};

JobDrawingPlace Answer(JobDrawingPlace::Then then) {
    JobDrawingPlace place;
    place.Answer = then;
    return place;
}

} // namespace

JobDrawingPlace PlaceJobDrawing(const QString& recorded, const std::string& sha256, const JobFiles& files,
                                Dialogs& dialogs, const std::function<QString(const QString& gone)>& locate) {
    QString file = recorded;
    // The sum doubles as the test that the file can be read: no value means gone or unreadable.
    std::optional<std::string> found = files.Sha256(file.toStdString());
    std::string question = Gone(recorded);
    // Until a file that can be read is chosen: a file dialog cancelled asks again.
    while (!found) {
        const int chosen = dialogs.Choose(question, Title, LocateChoices);
        if (chosen == 1) return Answer(JobDrawingPlace::Then::OpenWithout);
        if (chosen != 0) return Answer(JobDrawingPlace::Then::Cancel);
        const QString picked = locate ? locate(recorded) : QString();
        // A cancelled file dialog leaves `question` as it was, so the same one is asked again.
        if (picked.isEmpty()) continue;
        file = QDir::cleanPath(QFileInfo(picked).absoluteFilePath());
        found = files.Sha256(file.toStdString());
        question = Unreadable(file);
    }
    JobDrawingPlace place;
    place.Path = file;
    // Compared as recorded and in cleaned absolute form, so choosing the recorded file again under
    // another spelling, such as "a/../b.pdf" for "b.pdf", is no move.
    place.Moved = file != recorded && file != QDir::cleanPath(QFileInfo(recorded).absoluteFilePath());
    place.Revised = *found != sha256;
    if (place.Revised) {
        const int chosen = dialogs.Choose(Revised(file, place.Moved), Title, RevisedChoices);
        if (chosen == 1) return Answer(JobDrawingPlace::Then::OpenWithout);
        if (chosen != 0) return Answer(JobDrawingPlace::Then::Cancel);
    }
    return place;
}

} // namespace kestrava
