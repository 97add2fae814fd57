/*
 * Checks that a job survives the way from a session through CaptureJob and JobToJson to a
 * document, and back through JobFromJson and RestoreJob into a fresh session. Refusal has two
 * stages: JobFromJson throws JobFormatError for a document it cannot take, while JobRefusal
 * returns a reason when a well-formed job does not fit the session or its tablet. Most tests start
 * from the job that Trace builds and alter one thing in it.
 */
#include "../SessionFixture.h"
#include "core/job/JobFile.h"

#include <functional>
#include <string>
#include <vector>

namespace kestrava::testing {
namespace {

class JobFileTest : public SessionTest {
protected:
    // Leaves two figures, A added and B subtracted, and one label, so that a captured job has
    // something in each list the tests alter.
    void Trace() {
        Started();
        // A fixed clock keeps the time of tracing from varying between runs.
        session->Figures().Now = [] { return std::string("2026-01-02 03:04:05"); };
        Square(100, 100, 1000);
        session->Command("MnuAdd");
        Outline({{2000, 100}, {3000, 1100}, {3000, 100}, {2000, 500}}); // flagged
        session->Command("MnuSubtract");
        // The label's text is queued first, as the command asks for it through a dialog; the click
        // then places the label.
        dialogs.InputAnswers.push_back(std::string("North"));
        session->Command("MnuLabel");
        Click(500, 2500);
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        // The job's controls come first and in their own order, because a test below picks the
        // area history out by its index, 8.
        for (const std::string& name : JobControlNames()) texts.push_back(session->Model().Text(name));
        for (const char* name : {"TxtScale", "TxtUnits", "TxtSlope", "TxtDepth", "LblArea"})
            texts.push_back(session->Model().Text(name));
        return texts;
    }
};

// The job taken from one session and put into a fresh one (of other units and scale) is the same job.
TEST_F(JobFileTest, AJobPutIntoAnotherSessionIsTheSameJob) {
    Trace();
    const Job job = session->CaptureJob();
    const JsonValue document = JobToJson(job, "now");
    const auto texts = Texts();
    // Plain auto makes a copy, which is needed because Make replaces the session that owns the
    // list.
    const auto figures = session->Figures().Figures();

    // The fresh session starts in feet and at another scale, so the texts can match only if
    // restoring replaces both.
    profile.Set("Units", "Feet");
    profile.Set("Scale", "500");
    Make();
    session->RestoreJob(JobFromJson(document));
    EXPECT_EQ(Texts(), texts);
    // Capturing again must give an equal document, which also covers fields no control shows. Both
    // calls pass the same "now", so the time of saving cannot differ.
    EXPECT_EQ(JobToJson(session->CaptureJob(), "now"), document);
    ASSERT_EQ(session->Figures().Count(), 2);
    EXPECT_EQ(session->Figures().Figures()[1].Issues, figures[1].Issues);
    EXPECT_EQ(session->Figures().Figures()[1].Points.size(), figures[1].Points.size());
    EXPECT_EQ(session->Labels().Labels().at(0).Text, "North");
    // Measuring goes on at the job's calibration, with the next letter.
    session->Command("Command1");
    Square(100, 2000, 500);
    // The old history with one entry more: letter C follows A and B, and 500 counts at 0.01 m give
    // 5 m x 5 m = 25.0.
    EXPECT_EQ(Text("TxtAHist"), texts[8] + "C:25.0 \r\n");
}

TEST_F(JobFileTest, TheFigureBeingTracedIsNotPartOfTheJob) {
    Trace();
    const auto before = session->CaptureJob().Plan.size();
    // Two presses leave an outline open; its points must not reach the captured plan.
    Click(3500, 2000);
    Click(4000, 2000);
    EXPECT_EQ(session->CaptureJob().Plan.size(), before);
}

TEST_F(JobFileTest, ContentThatCannotBeTakenIsRefusedWithItsReason) {
    Trace();
    const JsonValue good = JobToJson(session->CaptureJob(), "now");
    using Edit = std::function<void(JsonValue&)>;
    // Each case edits a copy of a good document and names a part of the message expected, so the
    // wording around it may change freely.
    struct Case {
        const char* Name;
        Edit Change;
        const char* Reason;
    } cases[] = {
        {"not an object", [](JsonValue& d) { d = JsonValue::Array(); }, "it is not a Kestrava job"},
        {"other format", [](JsonValue& d) { d.Set("format", "Spreadsheet"); }, "it is not a Kestrava job"},
        {"future version", [](JsonValue& d) { d.Set("version", 7); },
         "it was saved by a newer Kestrava (job format 7); this one reads job formats up to 2"},
        {"version text", [](JsonValue& d) { d.Set("version", "1"); }, "format version is missing"},
        // Beyond every integer type: said as written, never cast to one.
        {"version 1e308", [](JsonValue& d) { d.Set("version", 1e308); },
         "it was saved by a newer Kestrava (job format 1E+308); this one reads job formats up to 2"},
        {"figures not a list", [](JsonValue& d) { d.Set("figures", 3); },
         "the field \"figures\" has the wrong kind of value"},
        {"figure without points",
         [](JsonValue& d) {
             // The figures stay while the plan is emptied, so the first one, A, is found to have
             // no points.
             JsonValue plan = JsonValue::Array();
             d.Set("plan", plan);
         },
         "figure A has no points in the plan"},
        {"point not a pair",
         [](JsonValue& d) {
             JsonValue plan = JsonValue::Array();
             JsonValue entry = JsonValue::Object();
             JsonValue points = JsonValue::Array();
             points.Push(3);
             // 65 is the character code of A, so the entry belongs to a figure and the fault lies
             // in its points alone.
             entry.Set("letter", 65);
             entry.Set("points", points);
             plan.Push(entry);
             d.Set("plan", plan);
         },
         "a point of the plan is not a pair of numbers"},
        {"accumulated 2",
         [](JsonValue& d) {
             JsonValue results = *d.Find("results");
             results.Set("nextLetter", 12.5);
             d.Set("results", results);
         },
         "the field \"nextLetter\" is out of range"},
    };
    // Numbers typed input would not take, which the program could not save again.
    const auto setIn = [](const char* object, const char* key, double value) {
        // Captured by value, since the returned function runs long after the parameters of setIn
        // are gone.
        return [=](JsonValue& d) {
            JsonValue o = *d.Find(object);
            o.Set(key, value);
            d.Set(object, o);
        };
    };
    const auto firstOf = [](const char* list, const std::function<void(JsonValue&)>& change) {
        // The capture copies the change as well; a reference to it would dangle once firstOf
        // returns.
        return [=](JsonValue& d) {
            JsonValue items = *d.Find(list);
            // Needs a list with at least one entry: at throws on an empty one, and the edit runs
            // outside the try block below.
            JsonValue first = items.Items().at(0);
            change(first);
            JsonValue changed = JsonValue::Array();
            changed.Push(first);
            // The remaining entries are carried over in order, so only the first differs from the
            // good document.
            for (std::size_t i = 1; i < items.Items().size(); ++i) changed.Push(items.Items()[i]);
            d.Set(list, changed);
        };
    };
    // These values are all finite, and the two tiny resolutions are above zero, so checks for
    // finite or positive numbers alone would let them in. 1e-320 is below the smallest normal
    // double, about 2.2e-308.
    const Case numbers[] = {
        {"resolution 1e-300", setIn("tablet", "resolution", 1e-300), "the field \"resolution\" is out of range"},
        {"subnormal resolution", setIn("tablet", "resolution", 1e-320), "the field \"resolution\" is out of range"},
        {"tablet 1e308 wide", setIn("tablet", "width", 1e308), "the field \"width\" is out of range"},
        {"scale 1:1e300", setIn("calibration", "scale", 1e300), "the field \"scale\" is out of range"},
        {"label at 1e308", firstOf("labels", [](JsonValue& l) { l.Set("x", 1e308); }),
         "the field \"x\" is out of range"},
        {"point at 1e308",
         firstOf("plan",
                 [](JsonValue& e) {
                     JsonValue points = JsonValue::Array();
                     JsonValue xy = JsonValue::Array();
                     xy.Push(1e308);
                     xy.Push(0);
                     points.Push(xy);
                     e.Set("points", points);
                 }),
         "a point of the plan is out of range"},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    all.insert(all.end(), std::begin(numbers), std::end(numbers));
    for (const Case& c : all) {
        // A fresh copy for each case, so that one edit cannot cause the refusal expected of the
        // next.
        JsonValue doc = good;
        c.Change(doc);
        try {
            JobFromJson(doc);
            ADD_FAILURE() << c.Name << " was taken";
        } catch (const JobFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Reason), std::string::npos) << c.Name << ": " << e.what();
        }
    }
    // Well formed, but more than a session keeps.
    Job big = JobFromJson(good);
    // Filled up with copies of the last point, to one more than the maximum of 999. The reader has
    // no part in this limit; JobRefusal applies it.
    big.Plan.resize(PointList::MaximumCount + 1, big.Plan.back());
    const double resolution = session->Digitiser().Resolution;
    EXPECT_EQ(JobRefusal(big, resolution), "it holds 1000 points, more than the 999 a session can keep");
    EXPECT_EQ(JobRefusal(JobFromJson(good), resolution), "");
    // A field a later version adds is read past.
    JsonValue extended = good;
    // An unknown field is passed over without raising the version, unlike a version number above
    // 2, which is refused.
    extended.Set("controlPointFit", JsonValue::Object());
    EXPECT_NO_THROW(JobFromJson(extended));
}

// A job that could be opened is one that can be opened again once saved: its points and labels moved
// to this tablet's resolution stay within what a job may hold.
TEST_F(JobFileTest, AJobWhosePointsWouldLieBeyondAJobsCountsIsRefused) {
    Trace();
    const Job job = session->CaptureJob();
    const double resolution = session->Digitiser().Resolution;
    const struct {
        const char* Name;
        // TabletFactor says how many counts of this tablet make one of the job's. A coordinate is
        // multiplied by it and must stay within 1e12: 2e11 x 10 = 2e12 is refused, 1e12 x 0.1 =
        // 1e11 is taken.
        double PlanX, LabelX, TabletFactor;
        bool Taken;
    } cases[] = {
        {"as traced", 500, 300, 1, true},
        {"at the bound", 1e12, -1e12, 1, true},
        {"on a tablet ten times finer", 2e11, 300, 10, false},
        {"a label on a tablet ten times finer", 500, -2e11, 10, false},
        {"on a tablet ten times coarser", 1e12, 1e12, 0.1, true},
    };
    for (const auto& c : cases) {
        Job j = job;
        j.Plan.front().X = c.PlanX;
        // Labels are kept as float, which cannot hold 1e12 exactly; it rounds to 999999995904,
        // just inside the bound.
        j.Labels.front().X = static_cast<float>(c.LabelX);
        // Dividing the job's resolution makes this tablet the finer one: with a factor of 10 the
        // job has a tenth of the counts for the same length.
        j.Resolution = resolution / c.TabletFactor;
        EXPECT_EQ(JobRefusal(j, resolution).empty(), c.Taken) << c.Name << ": " << JobRefusal(j, resolution);
    }
}

} // namespace
} // namespace kestrava::testing
