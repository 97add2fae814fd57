#include "../SessionFixture.h"
#include "core/job/JobFile.h"

#include <string>

namespace kestrava::testing {
namespace {

class ItemsTest : public SessionTest {
protected:
    int AddItem(const std::string& name, ItemKind kind, std::optional<double> height = std::nullopt) {
        Item item;
        item.Name = name;
        item.Kind = kind;
        item.HeightMetres = height;
        const auto outcome = session->AddItem(item);
        EXPECT_EQ(outcome.Refusal, "");
        return outcome.Id;
    }
    std::vector<int> ItemsOfFigures() const {
        std::vector<int> ids;
        for (const Figure& f : session->Figures().Figures()) ids.push_back(f.Item);
        return ids;
    }
};

// Each new figure takes the item current when it is finished; with none chosen it has none, and the
// histories read as they always have.
TEST_F(ItemsTest, EachNewFigureTakesTheCurrentItem) {
    Started();
    int told = 0;
    session->ListenToItems([&] { ++told; });
    Square(100, 100, 1000);
    const int screed = AddItem("Screed 50 mm", ItemKind::Area);
    const int skirting = AddItem("Skirting", ItemKind::Length, 0.1);
    EXPECT_EQ(told, 2);
    ASSERT_TRUE(session->ChooseItem(screed));
    Square(2000, 100, 1000);
    ASSERT_TRUE(session->PickItem(2));
    EXPECT_EQ(session->Items().Current(), skirting);
    session->Command("MnuLengthMode");
    Click(100, 3000);
    Click(2100, 3000);
    Click(2100, 3000, 2);
    session->Command("MnuLengthMode");
    EXPECT_FALSE(session->PickItem(3));
    EXPECT_FALSE(session->ChooseItem(99));
    EXPECT_EQ(session->Items().Current(), skirting);
    ASSERT_TRUE(session->ChooseItem(0));
    Square(100, 5000, 500);
    EXPECT_EQ(ItemsOfFigures(), (std::vector<int>{0, screed, skirting, 0}));
    EXPECT_EQ(told, 5);
    EXPECT_EQ(Text("TxtAHist"), "Sq.M\r\nA:100.0 \r\nB:100.0 \r\nC: n/a\r\nD:25.0 \r\n");
    // The skirting line's wall area: 20 m x 0.1 m.
    const FigureItems names = session->FigureItemNames();
    EXPECT_EQ(names.at(skirting).Name, "Skirting");
    EXPECT_EQ(ShownCell(FigureRow(session->Figures().Figures()[2], session->FigureUnits(), {}, names)[4]), "2.000");
}

// Delete Item: its figures, and those whose deletion can be undone, go back to no item; the others keep
// theirs. An edit the book refuses changes nothing. Undo takes back the item's deletion first (its
// figures, the deleted one too, are its again), then the figure's; Redo makes both again.
TEST_F(ItemsTest, DeletingAnItemLeavesItsFiguresWithNoItem) {
    Started();
    const int screed = AddItem("Screed", ItemKind::Area);
    const int tiles = AddItem("Tiles", ItemKind::Area);
    session->ChooseItem(screed);
    Square(100, 100, 1000);
    Square(2000, 100, 1000);
    session->ChooseItem(tiles);
    Square(4000, 100, 1000);
    session->SelectFigure('B');
    session->Command("MnuDeleteFigure");
    ASSERT_EQ(session->Figures().Count(), 2);

    Item renamed = *session->Items().ById(tiles);
    renamed.Name = "Screed";
    EXPECT_EQ(session->EditItem(renamed), "There is an item \"Screed\" already.");
    EXPECT_EQ(session->Items().ById(tiles)->Name, "Tiles");

    EXPECT_TRUE(session->RemoveItem(screed));
    EXPECT_FALSE(session->RemoveItem(screed));
    EXPECT_EQ(ItemsOfFigures(), (std::vector<int>{0, tiles}));
    EXPECT_EQ(session->Items().Current(), tiles);
    session->Command("MnuUndo");
    ASSERT_NE(session->Items().ById(screed), nullptr);
    EXPECT_EQ(session->Items().ById(screed)->Name, "Screed");
    EXPECT_EQ(ItemsOfFigures(), (std::vector<int>{screed, tiles}));
    session->Command("MnuUndo");
    ASSERT_EQ(session->Figures().Count(), 3);
    EXPECT_EQ(ItemsOfFigures(), (std::vector<int>{screed, screed, tiles}));

    session->Command("MnuRedo");
    EXPECT_EQ(session->Figures().Count(), 2);
    session->Command("MnuRedo");
    EXPECT_EQ(session->Items().ById(screed), nullptr);
    EXPECT_EQ(ItemsOfFigures(), (std::vector<int>{0, tiles}));
    EXPECT_FALSE(session->Model().Enabled("MnuRedo"));
    session->Command("MnuUndo");
    session->Command("MnuUndo");
    EXPECT_EQ(ItemsOfFigures(), (std::vector<int>{screed, screed, tiles}));
}

// The job keeps its items, the current one and each figure's item; a job without items is written as it
// always was, and an older file (or a fresh job) opens with none.
TEST_F(ItemsTest, TheJobKeepsItsItemsAndAJobWithoutItemsIsAsItWas) {
    Started();
    Square(100, 100, 1000);
    const JsonValue plain = JobToJson(session->CaptureJob(), "now");
    EXPECT_EQ(plain.Find("items"), nullptr);
    EXPECT_EQ(plain.Find("figures")->Items()[0].Find("item"), nullptr);

    const int skirting = AddItem("Skirting \u00e9", ItemKind::Length, 0.1);
    Item floor;
    floor.Name = "Floor";
    floor.Colour = {12, 200, 34};
    floor.Group = "Floors";
    floor.CutOutEdgesInPerimeter = true;
    const int floorId = session->AddItem(floor).Id;
    session->ChooseItem(skirting);
    session->Command("MnuLengthMode");
    Click(100, 3000);
    Click(2100, 3000);
    Click(2100, 3000, 2);
    session->Command("MnuLengthMode");
    session->ChooseItem(floorId);
    const JsonValue document = JobToJson(session->CaptureJob(), "now");

    Make();
    session->RestoreJob(JobFromJson(document));
    ASSERT_EQ(session->Items().Items().size(), 2u);
    const Item& kept = *session->Items().ById(floorId);
    EXPECT_EQ(kept.Colour, (Rgb{12, 200, 34}));
    EXPECT_EQ(kept.Group, "Floors");
    EXPECT_TRUE(kept.CutOutEdgesInPerimeter);
    EXPECT_EQ(*session->Items().ById(skirting)->HeightMetres, 0.1);
    EXPECT_EQ(session->Items().Current(), floorId);
    EXPECT_EQ(ItemsOfFigures(), (std::vector<int>{0, skirting}));
    EXPECT_EQ(JobToJson(session->CaptureJob(), "now"), document);
    // A new item after reopening gets an id of its own.
    EXPECT_GT(AddItem("Doors", ItemKind::Count), floorId);

    session->RestoreJob(JobFromJson(plain));
    EXPECT_TRUE(session->Items().Items().empty());
    EXPECT_EQ(session->Items().Current(), 0);
}

// Items the New Item dialog would refuse, and figures naming an item the job lacks, are refused by name.
TEST_F(ItemsTest, AJobWithItemsThatCannotBeIsRefused) {
    Started();
    AddItem("Skirting", ItemKind::Length, 0.1);
    session->ChooseItem(1);
    Square(100, 100, 1000);
    const JsonValue good = JobToJson(session->CaptureJob(), "now");
    const auto refused = [&](const std::function<void(JsonValue&)>& spoil) {
        JsonValue doc = good;
        spoil(doc);
        try {
            JobFromJson(doc);
        } catch (const JobFormatError& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    const auto item = [&](const std::string& key, JsonValue value) {
        return [key, value](JsonValue& doc) {
            JsonValue items = *doc.Find("items");
            JsonValue first = items.Items()[0];
            first.Set(key, value);
            JsonValue list = JsonValue::Array();
            list.Push(first);
            doc.Set("items", list);
        };
    };
    EXPECT_NE(refused(item("height", 1001.0)).find("The height must be a number from 0 to 1000 m."), std::string::npos);
    EXPECT_NE(refused(item("colour", "red")).find("#rrggbb"), std::string::npos);
    EXPECT_NE(refused(item("kind", "volume")).find("unknown kind"), std::string::npos);
    EXPECT_NE(refused(item("name", std::string(201, 'x'))).find("at most 200"), std::string::npos);
    EXPECT_NE(refused([](JsonValue& doc) { doc.Set("currentItem", 7); }).find("current item"), std::string::npos);
    EXPECT_NE(refused([&](JsonValue& doc) {
                  item("id", 5)(doc);
                  doc.Set("currentItem", 0);
              }).find("figure A names an item the job does not have"),
              std::string::npos);
    EXPECT_EQ(refused([](JsonValue&) {}), "");
}

} // namespace
} // namespace kestrava::testing
