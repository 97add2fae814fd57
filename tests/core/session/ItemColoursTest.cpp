#include "../SessionFixture.h"

#include <algorithm>

namespace kestrava::testing {
namespace {

using Op = RecordingSurface::Op;

constexpr Rgb Green{0, 160, 0};
constexpr Rgb Orange{230, 120, 0};

// Figures on the plan in their item's colour: an area item's outline filled see-through under its
// black line and drawn over it in the colour, a length item's line in the colour; figures without an
// item drawn exactly as they always were.
class ItemColoursTest : public SessionTest {
protected:
    int AddItem(const std::string& name, ItemKind kind, Rgb colour, bool edges = false) {
        Item item;
        item.Name = name;
        item.Kind = kind;
        item.Colour = colour;
        item.CutOutEdgesInPerimeter = edges;
        return session->AddItem(item).Id;
    }
    // The drawing calls of a repaint of the plan.
    std::vector<Op> Redrawn() {
        surface.ClearRecord();
        session->Command("MnuClearScreen");
        return surface.Ops;
    }
    static std::size_t Lines(const std::vector<Op>& ops, Rgb colour) {
        return static_cast<std::size_t>(std::count_if(ops.begin(), ops.end(), [&](const Op& o) {
            return o.K == Op::Line && o.Colour == colour && o.Mode == PenMode::Copy;
        }));
    }
    static std::vector<Op> Polygons(const std::vector<Op>& ops) {
        std::vector<Op> found;
        for (const Op& o : ops)
            if (o.K == Op::Polygon) found.push_back(o);
        return found;
    }
    void LengthLine(double y) {
        session->Command("MnuLengthMode");
        Click(100, y);
        Click(2100, y);
        Click(2100, y, 2);
        session->Command("MnuLengthMode");
    }
};

TEST_F(ItemColoursTest, FiguresOfAnItemAreDrawnInItsColourAndOthersAsBefore) {
    Started();
    Square(100, 100, 1000);
    LengthLine(3000);
    const std::vector<Op> before = Redrawn();
    // Items of their own change nothing until a figure has one.
    const int screed = AddItem("Screed", ItemKind::Area, Green);
    const int skirting = AddItem("Skirting", ItemKind::Length, Orange);
    const std::vector<Op> withItems = Redrawn();
    ASSERT_EQ(withItems.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(withItems[i].K, before[i].K) << i;
        EXPECT_EQ(withItems[i].Colour, before[i].Colour) << i;
        EXPECT_EQ(withItems[i].X1, before[i].X1) << i;
    }

    session->ChooseItem(screed);
    Square(2000, 100, 1000);
    session->ChooseItem(skirting);
    LengthLine(4000);
    const std::vector<Op> ops = Redrawn();
    const std::vector<Op> fills = Polygons(ops);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].Colour, Green);
    EXPECT_GT(fills[0].Opacity, 0);
    EXPECT_LT(fills[0].Opacity, 1);
    ASSERT_GE(fills[0].Outline.size(), 4u);
    EXPECT_EQ(fills[0].Outline[0].X, 2000);
    EXPECT_EQ(fills[0].Outline[1].X, 3000);
    EXPECT_EQ(Lines(ops, Green), 4u);
    EXPECT_EQ(Lines(ops, Orange), 1u);
    // The fill goes under the black lines, the colour over them.
    const auto at = [&](auto pred) { return std::find_if(ops.begin(), ops.end(), pred) - ops.begin(); };
    const auto fill = at([](const Op& o) { return o.K == Op::Polygon; });
    const auto black = at([](const Op& o) { return o.K == Op::Line && o.Colour == colours::Black; });
    const auto green = at([](const Op& o) { return o.K == Op::Line && o.Colour == Green; });
    EXPECT_LT(fill, black);
    EXPECT_LT(black, green);

    // Deleted, its figures are black again; a new colour is drawn at once.
    Item edited = *session->Items().ById(skirting);
    edited.Colour = Green;
    ASSERT_EQ(session->EditItem(edited), "");
    EXPECT_EQ(Lines(Redrawn(), Orange), 0u);
    ASSERT_TRUE(session->RemoveItem(screed));
    const std::vector<Op> after = Redrawn();
    EXPECT_TRUE(Polygons(after).empty());
    EXPECT_EQ(Lines(after, Green), 1u);
}

// An area item's choice decides whether its figures' cut-out edges add to their length; figures of
// other items, and of none, keep their outline's length.
TEST_F(ItemColoursTest, AnAreaItemsChoiceDecidesWhetherCutOutEdgesAddToTheLength) {
    struct Case {
        const char* Name;
        ItemKind Kind;
        bool Edges;
        double Length;
    };
    const Case cases[] = {{"no item", ItemKind::Area, false, 60},
                          {"area item, edges add", ItemKind::Area, true, 68},
                          {"area item, edges do not", ItemKind::Area, false, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Started();
        if (std::string(c.Name) != "no item") session->ChooseItem(AddItem("Room", c.Kind, Green, c.Edges));
        Outline({{100, 100}, {2100, 100}, {2100, 1100}, {100, 1100}});
        session->SelectFigure('A');
        session->Command("MnuAddCutout");
        Outline({{500, 500}, {700, 500}, {700, 700}, {500, 700}});
        EXPECT_DOUBLE_EQ(session->Figures().Figures().front().Length, c.Length);
    }
}

// A count item's markers are drawn in its colour, each cross with its number; they stay joined to
// nothing, and stay in the colour after another item (or none) is chosen.
TEST_F(ItemColoursTest, ACountItemsMarkersAreDrawnInItsColour) {
    Started();
    const int doors = AddItem("Doors", ItemKind::Count, Orange);
    session->ChooseItem(doors);
    for (int i = 0; i < 3; ++i) Click(300 + 400 * i, 500);
    session->KeyDown(13, 0);
    ASSERT_EQ(session->Figures().Count(), 1);
    const std::vector<Op> ops = Redrawn();
    EXPECT_EQ(Lines(ops, Orange), 6u); // two strokes a cross, none between the markers
    std::vector<std::string> numbers;
    for (const Op& o : ops)
        if (o.K == Op::Text && o.Colour == Orange) numbers.push_back(o.Str);
    EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2", "3"}));
    session->ChooseItem(0);
    EXPECT_EQ(Lines(Redrawn(), Orange), 6u);
}

} // namespace
} // namespace kestrava::testing
