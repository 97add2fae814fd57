#include "../SessionFixture.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace kestrava::testing {
namespace {

// 0.01 m per count. Everything Undo and Redo are to give back exactly: each figure's letter, item,
// values and points (to the last bit), the plan's points, the items and the accumulators.
class UndoRedoTest : public SessionTest {
protected:
    int AddItem(const std::string& name) {
        Item item;
        item.Name = name;
        item.Kind = ItemKind::Area;
        return session->AddItem(item).Id;
    }
    static std::string Exact(double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.17g ", v);
        return text;
    }
    std::string State() const {
        std::string s;
        for (const Figure& f : session->Figures().Figures()) {
            s += static_cast<char>(f.Letter) + std::string(" item ") + std::to_string(f.Item) + " ";
            s += Exact(f.Length) + Exact(f.Area.value_or(-1)) + Exact(f.Uncertainty.Area.value_or(-1));
            s += "cut-outs " + std::to_string(f.Cutouts.size()) + " points ";
            for (const TabletPoint& p : f.Points) s += Exact(p.X) + Exact(p.Y);
            s += "\n";
        }
        s += "plan ";
        for (const auto& p : session->Points().Points()) s += Exact(p.X) + Exact(p.Y) + (p.End ? "| " : "");
        s += "\nitems ";
        for (const Item& i : session->Items().Items()) s += std::to_string(i.Id) + "=" + i.Name + " ";
        const Measurement& a = session->Measurements().Accumulated();
        return s + "\ntotals " + Exact(a.Length) + Exact(a.Area) + Exact(a.Volume);
    }
};

// A run of edits of every kind, each undone in the reverse order they were made whatever their kind,
// then each made again in order; Redo is enabled exactly while something is left to make again.
TEST_F(UndoRedoTest, CtrlZAndCtrlYTakeBackAndMakeAgainEveryEditInTheOrderMade) {
    Started();
    Outline({{100, 100}, {2100, 100}, {2100, 1100}, {100, 1100}}); // A: 20 x 10 m
    session->Command("MnuAdd");
    Square(3000, 100, 1000); // B: 10 x 10 m
    int screed = 0;
    const std::vector<std::pair<const char*, std::function<void()>>> edits{
        {"new item", [&] { screed = AddItem("Screed"); }},
        {"corner moved", [&] {
             session->SelectFigure('A');
             ASSERT_TRUE(session->MoveVertex(2, {2600, 1100}));
         }},
        {"cut-out", [&] {
             session->SelectFigure('B');
             session->Command("MnuAddCutout");
             Outline({{3200, 200}, {3400, 200}, {3400, 400}, {3200, 400}});
             ASSERT_EQ(session->Figures().FindLetter('B')->Cutouts.size(), 1u);
         }},
        {"item edited", [&] {
             Item renamed = *session->Items().ById(screed);
             renamed.Name = "Screed 50 mm";
             ASSERT_EQ(session->EditItem(renamed), "");
         }},
        {"figure deleted", [&] {
             session->SelectFigure('A');
             session->Command("MnuDeleteFigure");
             ASSERT_EQ(session->Figures().Count(), 1);
         }},
        {"item deleted", [&] { ASSERT_TRUE(session->RemoveItem(screed)); }},
    };
    std::vector<std::string> states{State()};
    EXPECT_FALSE(session->Model().Enabled("MnuRedo"));
    for (const auto& [name, edit] : edits) {
        edit();
        states.push_back(State());
        ASSERT_NE(states.back(), states[states.size() - 2]) << name;
    }
    for (std::size_t i = edits.size(); i-- > 0;) {
        session->Command("MnuUndo");
        EXPECT_EQ(State(), states[i]) << "undo of " << edits[i].first;
        EXPECT_TRUE(session->Model().Enabled("MnuRedo"));
    }
    for (std::size_t i = 0; i < edits.size(); ++i) {
        session->Command("MnuRedo");
        EXPECT_EQ(State(), states[i + 1]) << "redo of " << edits[i].first;
    }
    EXPECT_FALSE(session->Model().Enabled("MnuRedo"));

    // A new edit after an Undo ends what could be made again.
    session->Command("MnuUndo");
    ASSERT_TRUE(session->Items().ById(screed));
    AddItem("Tiles");
    EXPECT_FALSE(session->Model().Enabled("MnuRedo"));
    const std::string now = State();
    session->Command("MnuRedo");
    EXPECT_EQ(State(), now);
}

// A deletion gone with its sheet is passed over: Undo takes back what came before it, in order, and
// brings back no other figure in its place.
TEST_F(UndoRedoTest, ADeletionGoneWithItsClosedSheetIsPassedOver) {
    Started();
    DrawingState page;
    page.Path = "/d/plan.pdf";
    page.Name = "plan.pdf";
    page.PageCount = 2;
    page.WidthMm = 420;
    page.HeightMm = 297;
    session->OpenSheet(page);
    session->Command("MnuScale1_6");
    Square(100, 100, 1000); // A
    Square(2000, 100, 500); // B
    session->SelectFigure('A');
    session->Command("MnuDeleteFigure");
    const int tiles = AddItem("Tiles");
    page.Page = 1;
    session->OpenSheet(page);
    session->Command("MnuScale1_6");
    Square(100, 100, 1000); // C
    session->SelectFigure('C');
    session->Command("MnuDeleteFigure");
    Square(100, 2000, 500); // D keeps the sheet from being empty
    ASSERT_TRUE(session->CloseSheet());

    session->Command("MnuUndo");
    EXPECT_EQ(session->Items().ById(tiles), nullptr) << "the item came after A's deletion";
    EXPECT_EQ(session->Figures().FindLetter('A'), nullptr);
    session->Command("MnuUndo");
    ASSERT_NE(session->Figures().FindLetter('A'), nullptr);
    EXPECT_EQ(session->Figures().FindLetter('C'), nullptr);
    EXPECT_EQ(session->Figures().Count(), 2);
}

} // namespace
} // namespace kestrava::testing
