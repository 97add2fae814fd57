#include "../SessionFixture.h"
#include "core/figures/FigureCsv.h"
#include "core/items/ItemTotals.h"
#include "core/job/JobFile.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace kestrava::testing {
namespace {

class CountsTest : public SessionTest {
protected:
    int StartCounting() {
        Started();
        Item doors;
        doors.Name = "Doors D1";
        doors.Kind = ItemKind::Count;
        const int id = session->AddItem(doors).Id;
        EXPECT_TRUE(session->ChooseItem(id));
        return id;
    }
    void Mark(int markers, double y = 1000) {
        for (int i = 0; i < markers; ++i) Click(300 + 400 * i, y);
    }
    std::vector<int> StoredMarkers() const {
        std::vector<int> numbers;
        for (const auto& p : session->Points().Points()) numbers.push_back(p.Marker);
        return numbers;
    }
};

// A count of seven doors, with one marker taken back and set again: one figure of kind count, lettered,
// seven numbered markers on the plan and joined by no line, 7 in the item's total and in the list's Count
// column, "n/a" for its length and area; every history gets its line, the accumulators nothing.
TEST_F(CountsTest, SevenMarkersMakeOneCountOfSeven) {
    const int doors = StartCounting();
    Mark(7);
    EXPECT_EQ(Text("TxtStatus"), "Counting: 7");
    session->KeyDown(8, 0);
    EXPECT_EQ(Text("TxtStatus"), "Counting: 6");
    Click(5000, 5000);
    EXPECT_EQ(session->Figures().Count(), 0);
    session->KeyDown(13, 0);
    ASSERT_EQ(session->Figures().Count(), 1);
    const Figure& count = session->Figures().Figures()[0];
    EXPECT_EQ(count.Kind, FigureKind::Count);
    EXPECT_EQ(count.Letter, 'A');
    EXPECT_EQ(count.Item, doors);
    EXPECT_EQ(Markers(count), 7);
    EXPECT_EQ(count.Points.back().X, 5000);
    EXPECT_EQ(count.Length, 0);
    EXPECT_FALSE(count.Area);
    EXPECT_FALSE(count.Derived);
    EXPECT_EQ(StoredMarkers(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(Text("TxtStatus"), "Waiting");
    EXPECT_EQ(Text("TxtLHist"), "M\r\nA: n/a\r\n");
    EXPECT_EQ(Text("TxtAHist"), "Sq.M\r\nA: n/a\r\n");
    EXPECT_EQ(Text("TxtPlusMinus"), "");
    // The repaint draws the markers as crosses, none joined to the next.
    ASSERT_FALSE(surface.Shown.empty());
    for (const auto& l : surface.Shown)
        EXPECT_LT(std::hypot(l.X2 - l.X1, l.Y2 - l.Y1), 100) << "a line from marker to marker";
    std::vector<std::string> texts;
    for (const auto& t : surface.ShownTexts) texts.push_back(t.Str);
    for (const char* number : {"1", "7", "A"}) EXPECT_NE(std::find(texts.begin(), texts.end(), number), texts.end()) << number;
    EXPECT_EQ(session->Measurements().LastMeasurement().Length, 0);

    const auto totals = ItemTotals(session->Items().Items(), session->Figures().Figures(), session->FigureUnits());
    EXPECT_EQ(totals[0].Job.Quantity, 7);
    const std::string csv = FiguresText(session->Figures().Figures(), session->FigureUnits(), Rfc4180Csv, {},
                                        session->FigureItemNames());
    // Length, area, volume and derived value do not apply: empty fields.
    EXPECT_EQ(csv.rfind("\"Figure\",\"Item\",\"Kind\",\"Count\",\"Length [M]\",", 0), 0u) << csv;
    EXPECT_NE(csv.find("\r\n\"A\",\"Doors D1\",\"count\",7,,,,,\"1:100\""), std::string::npos) << csv;

    // The next count letters on; a figure traced with no item is an outline as always.
    Mark(2, 3000);
    session->KeyDown(13, 0);
    EXPECT_EQ(Markers(session->Figures().Figures()[1]), 2);
    EXPECT_EQ(ItemTotals(session->Items().Items(), session->Figures().Figures(), session->FigureUnits())[0].Job.Quantity, 9);
    session->ChooseItem(0);
    Square(100, 5000, 1000);
    EXPECT_EQ(session->Figures().Figures()[2].Kind, FigureKind::Outline);
    EXPECT_EQ(Text("TxtAHist"), "Sq.M\r\nA: n/a\r\nB: n/a\r\nC:100.0 \r\n");
}

// Enter, Escape and a press with another button each end the count with the markers set so far (the
// other button's press sets none); Backspace past the first marker drops the count unrecorded.
TEST_F(CountsTest, EachWayOfEndingACountKeepsItsMarkers) {
    for (const std::string ending : {"Enter", "Escape", "other button"}) {
        SCOPED_TRACE(ending);
        StartCounting();
        Mark(3);
        if (ending == "Enter") session->KeyDown(13, 0);
        else if (ending == "Escape") session->Command("MnuCancelFigure");
        else Click(9000, 9000, 2);
        ASSERT_EQ(session->Figures().Count(), 1);
        EXPECT_EQ(Markers(session->Figures().Figures()[0]), 3);
        EXPECT_EQ(Text("TxtStatus"), "Waiting");
        // The next press begins a count of its own.
        Mark(1, 4000);
        session->KeyDown(13, 0);
        EXPECT_EQ(session->Figures().Count(), 2);
    }

    StartCounting();
    Mark(2);
    session->KeyDown(8, 0);
    session->KeyDown(8, 0);
    EXPECT_EQ(Text("TxtStatus"), "Waiting");
    session->KeyDown(13, 0);
    EXPECT_EQ(session->Figures().Count(), 0);
    EXPECT_TRUE(session->Points().Points().empty());
}

// The job keeps a count and its numbered markers (version 2); a plan that draws a count as a tracing, or
// a tracing as markers, is refused.
TEST_F(CountsTest, TheJobKeepsACountsMarkers) {
    StartCounting();
    Mark(4);
    session->KeyDown(13, 0);
    const JsonValue document = JobToJson(session->CaptureJob(), "now");
    EXPECT_EQ(document.Find("version")->AsNumber(), 2);
    EXPECT_EQ(document.Find("plan")->Items()[0].Find("markers")->AsBool(), true);

    Make();
    session->RestoreJob(JobFromJson(document));
    ASSERT_EQ(session->Figures().Count(), 1);
    EXPECT_EQ(session->Figures().Figures()[0].Kind, FigureKind::Count);
    EXPECT_EQ(Markers(session->Figures().Figures()[0]), 4);
    EXPECT_EQ(StoredMarkers(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(JobToJson(session->CaptureJob(), "now"), document);

    JsonValue traced = document;
    JsonValue plan = JsonValue::Array();
    JsonValue entry = JsonValue::Object();
    entry.Set("letter", 65);
    entry.Set("points", document.Find("plan")->Items()[0].Find("points")->Items().empty()
                            ? JsonValue::Array()
                            : *document.Find("plan")->Items()[0].Find("points"));
    plan.Push(entry);
    traced.Set("plan", plan);
    EXPECT_THROW(JobFromJson(traced), JobFormatError);
}

} // namespace
} // namespace kestrava::testing
