/*
 * Runs the question of where a job's drawing now lies through a table of cases, without a disk or
 * a real dialog. Each case gives a set of path hashes, the queued answers and the files a file
 * dialog would return; PlaceJobDrawing is called once with these and its result compared.
 * Afterwards the queues must be used up and the logged questions must match in number, order,
 * first line and buttons, so a question too many or too few fails the case as well.
 */
#include "platform/JobFiles.h"
#include "shell/takeoff/JobDrawingPlace.h"
#include "support/FakeDialogs.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace kestrava {
namespace {

using Then = JobDrawingPlace::Then;

// Files known by their hashes only; any other cannot be read.
class HashedFiles final : public JobFiles {
public:
    explicit HashedFiles(std::map<std::string, std::string> hashes) : hashes_(std::move(hashes)) {}
    JsonValue Read(const std::string&) const override { throw JobFileError("not a job"); }
    void Write(const std::string&, const JsonValue&) override { throw JobFileError("not a job"); }
    // A path not in the map gives nullopt, which stands both for a drawing that is gone and for a
    // located file that cannot be read. The key is matched as exact text, so "/moved/./site.pdf"
    // finds the hash of "/moved/site.pdf" only after the path is cleaned.
    std::optional<std::string> Sha256(const std::string& path) const override {
        const auto found = hashes_.find(path);
        if (found == hashes_.end()) return std::nullopt;
        return found->second;
    }

private:
    std::map<std::string, std::string> hashes_;
};

const std::string Saved = "5a1ed";   // the hash the job was saved with
const std::string Other = "0ther";   // a revision's
const QString Recorded = QStringLiteral("/jobs/plans/site.pdf");
const char* const GoneText = "The drawing /jobs/plans/site.pdf of this job cannot be found.";
const char* const RevisedHere = "The drawing /jobs/plans/site.pdf has changed since the job was saved: it was revised.";
const char* const RevisedThere = "The file /moved/site.pdf is not the drawing this job was saved with: the drawing was revised.";
const char* const Unreadable = "The file /moved/locked.pdf cannot be read.";

// Every way the question may go: what lies where, what the user answers (a choice of each question in
// turn, -1 Cancel; the files the file dialog gives), what opens, and the first line of each question.
TEST(JobDrawingPlaceTest, ADrawingGoneOrRevisedOpensFromWhereTheUserSays) {
    // What a choice means depends on the question it answers. In "a revision located, opened
    // over", Choices {0, 0} is first Locate... to GoneText, then Open Over Revised Drawing to
    // RevisedThere. An empty QString in Located is a cancelled file dialog, after which GoneText
    // is asked again.
    const struct Case {
        const char* Name;
        std::map<std::string, std::string> Files;
        std::deque<int> Choices;
        std::deque<QString> Located;
        Then Answer;
        QString Path;
        bool Moved, Revised;
        std::vector<std::string> Asked;
    } cases[] = {
        {"in place", {{"/jobs/plans/site.pdf", Saved}}, {}, {}, Then::Open, Recorded, false, false, {}},
        {"gone, cancelled", {}, {-1}, {}, Then::Cancel, {}, false, false, {GoneText}},
        {"gone, opened without", {}, {1}, {}, Then::OpenWithout, {}, false, false, {GoneText}},
        {"located", {{"/moved/site.pdf", Saved}}, {0}, {QStringLiteral("/moved/./site.pdf")}, Then::Open,
         QStringLiteral("/moved/site.pdf"), true, false, {GoneText}},
        {"file dialog cancelled, asked again", {{"/moved/site.pdf", Saved}}, {0, 0},
         {QString(), QStringLiteral("/moved/site.pdf")}, Then::Open, QStringLiteral("/moved/site.pdf"), true, false,
         {GoneText, GoneText}},
        {"an unreadable file located, then the drawing", {{"/moved/site.pdf", Saved}}, {0, 0},
         {QStringLiteral("/moved/locked.pdf"), QStringLiteral("/moved/site.pdf")}, Then::Open,
         QStringLiteral("/moved/site.pdf"), true, false, {GoneText, Unreadable}},
        {"an unreadable file located, then cancelled", {}, {0, -1}, {QStringLiteral("/moved/locked.pdf")},
         Then::Cancel, {}, false, false, {GoneText, Unreadable}},
        {"a revision located, opened over", {{"/moved/site.pdf", Other}}, {0, 0}, {QStringLiteral("/moved/site.pdf")},
         Then::Open, QStringLiteral("/moved/site.pdf"), true, true, {GoneText, RevisedThere}},
        {"a revision located, opened without", {{"/moved/site.pdf", Other}}, {0, 1},
         {QStringLiteral("/moved/site.pdf")}, Then::OpenWithout, {}, false, false, {GoneText, RevisedThere}},
        {"revised in place, opened over", {{"/jobs/plans/site.pdf", Other}}, {0}, {}, Then::Open, Recorded, false,
         true, {RevisedHere}},
        {"revised in place, cancelled", {{"/jobs/plans/site.pdf", Other}}, {-1}, {}, Then::Cancel, {}, false, false,
         {RevisedHere}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const HashedFiles files(c.Files);
        testing::FakeDialogs dialogs;
        dialogs.ChoiceAnswers = c.Choices;
        // A copy, because the cases are const and the callback takes files off the front.
        std::deque<QString> located = c.Located;
        std::vector<QString> gone;
        const JobDrawingPlace place = PlaceJobDrawing(Recorded, Saved, files, dialogs, [&](const QString& g) {
            gone.push_back(g);
            // front() needs a non-empty queue, so a case must list one Located entry for each time
            // Locate... is chosen.
            const QString next = located.front();
            located.pop_front();
            return next;
        });
        EXPECT_EQ(place.Answer, c.Answer);
        // Path, Moved and Revised are compared for Open alone; in the other rows their values are
        // fillers.
        if (c.Answer == Then::Open) {
            EXPECT_EQ(place.Path, c.Path);
            EXPECT_EQ(place.Moved, c.Moved);
            EXPECT_EQ(place.Revised, c.Revised);
        }
        EXPECT_TRUE(dialogs.ChoiceAnswers.empty());
        EXPECT_TRUE(located.empty());
        // The callback is given the recorded path each time, even after an unreadable file was
        // located.
        EXPECT_EQ(gone, std::vector<QString>(c.Located.size(), Recorded));
        // ASSERT, since the loop below indexes Log by the size of Asked.
        ASSERT_EQ(dialogs.Log.size(), c.Asked.size());
        for (std::size_t i = 0; i < c.Asked.size(); ++i) {
            const testing::FakeDialogs::Shown& shown = dialogs.Log[i];
            // Without a line break find gives npos, and substr then keeps the whole text.
            EXPECT_EQ(shown.Text.substr(0, shown.Text.find("\r\n")), c.Asked[i]);
            EXPECT_EQ(shown.Title, "Open Job");
            // The word decides which pair of buttons to expect: both revision questions contain
            // it, GoneText and Unreadable do not.
            const bool revised = shown.Text.find("revised") != std::string::npos;
            EXPECT_EQ(shown.Details, revised ? "Open Over Revised Drawing\nOpen Without Drawing\n"
                                             : "Locate...\nOpen Without Drawing\n");
        }
    }
}

} // namespace
} // namespace kestrava
