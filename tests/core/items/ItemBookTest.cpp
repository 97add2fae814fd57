/*
 * Checks the rules for a single item, then the book that holds items by id, then the restoring of
 * a whole book. A refusal is a sentence for the user and an empty string means the item was taken,
 * so the tests compare the text itself. Id 0 stands for no item, both as the result of a refused
 * Add and as the current item when none is chosen.
 */
#include "core/items/ItemBook.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace kestrava {
namespace {

// The id is left alone here: Add hands one out, and the restore test sets its own.
Item Named(const std::string& name, ItemKind kind = ItemKind::Area) {
    Item item;
    item.Name = name;
    item.Kind = kind;
    return item;
}

std::string Repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

TEST(Items, WhatAnItemMayBe) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Item wall = Named("Skirting", ItemKind::Length);
    const struct {
        const char* Case;
        // The limit counts characters, not bytes: 100 of two bytes, 99 of three and one of four
        // make 200 characters in 501 bytes, and are taken.
        Item Candidate;
        const char* Refusal; // empty: taken
    } cases[] = {
        {"plain", Named("Screed 50 mm"), ""},
        {"any script, 200 characters", Named(Repeated("\u00e4", 100) + Repeated("\u6c34", 99) + "\U0001F6AA"), ""},
        {"201 characters", Named(Repeated("\u00e4", 201)), "The item's name is 201 characters long; an item's name is at most 200."},
        {"empty", Named(""), "An item needs a name."},
        {"blank", Named("  \t"), "An item needs a name."},
        {"not text", Named("Doors \xff"), "The item's name is not text."},
        {"cut sequence", Named("Doors \xe6\xb0"), "The item's name is not text."},
        {"overlong form", Named("\xc0\xaf"), "The item's name is not text."},
        {"surrogate", Named("\xed\xa0\x80"), "The item's name is not text."},
    };
    for (const auto& c : cases) EXPECT_EQ(ItemRefusal(c.Candidate), c.Refusal) << c.Case;
    // Both ends of the range are allowed. NaN needs its own row because it compares false with
    // every bound, so a test for below 0 or above 1000 would let it pass.
    for (const auto& [height, refusal] : {std::pair{0.1, ""}, {0.0, ""}, {1000.0, ""},
                                          {-0.1, "The height must be a number from 0 to 1000 m."},
                                          {1000.5, "The height must be a number from 0 to 1000 m."},
                                          {nan, "The height must be a number from 0 to 1000 m."}}) {
        wall.HeightMetres = height;
        EXPECT_EQ(ItemRefusal(wall), refusal) << height;
    }
    Item floor = Named("Screed");
    // 0.05 m would be fine for a length item, so the refusal can only come from the kind.
    floor.HeightMetres = 0.05;
    EXPECT_EQ(ItemRefusal(floor), "Only a length item has a height.");
    for (ItemKind kind : {ItemKind::Area, ItemKind::Length, ItemKind::Count})
        EXPECT_EQ(ItemKindFromName(ItemKindName(kind)), kind);
    EXPECT_FALSE(ItemKindFromName("volume"));
}

TEST(Items, TheBookKeepsItemsByIdAndTheCurrentOne) {
    ItemBook book;
    const int screed = book.Add(Named("Screed 50 mm")).Id;
    const int skirting = book.Add(Named("Skirting", ItemKind::Length)).Id;
    const int doors = book.Add(Named("Doors D1", ItemKind::Count)).Id;
    ASSERT_NE(screed, 0);
    EXPECT_NE(screed, skirting);
    // Names must differ across kinds too: this one is an area item, the one in the book a length
    // item.
    EXPECT_EQ(book.Add(Named("Skirting")).Refusal, "There is an item \"Skirting\" already.");
    EXPECT_EQ(book.Add(Named("")).Id, 0);
    EXPECT_EQ(book.Items().size(), 3u);

    EXPECT_EQ(book.Current(), 0) << "none until one is chosen";
    // PickNumber takes a position counted from 1, not an id. With three items, 0 and 4 are refused
    // and the current item stays as it was.
    EXPECT_TRUE(book.PickNumber(2));
    EXPECT_EQ(book.Current(), skirting);
    EXPECT_FALSE(book.PickNumber(4));
    EXPECT_FALSE(book.PickNumber(0));
    EXPECT_EQ(book.Current(), skirting);
    EXPECT_FALSE(book.SetCurrent(99));
    EXPECT_TRUE(book.SetCurrent(doors));

    // A copy, so the book changes only when Edit accepts it; Edit finds the item by the id the
    // copy carries.
    Item renamed = *book.ById(screed);
    renamed.Name = "Doors D1";
    EXPECT_EQ(book.Edit(renamed), "There is an item \"Doors D1\" already.");
    renamed.Name = "Screed 65 mm";
    EXPECT_EQ(book.Edit(renamed), "");
    EXPECT_EQ(book.ById(screed)->Name, "Screed 65 mm");
    EXPECT_EQ(book.Edit(*book.ById(screed)), "") << "an item keeps its own name";

    EXPECT_TRUE(book.Remove(doors));
    EXPECT_EQ(book.Current(), 0) << "the current item removed, none is current";
    EXPECT_FALSE(book.Remove(doors));
    // The removed item had the highest id, so numbering on from the items still present would hand
    // the same id out again.
    EXPECT_GT(book.Add(Named("Doors D2", ItemKind::Count)).Id, doors) << "an id is never given twice";
}

TEST(Items, RestoringRefusesWhatCannotBeABook) {
    ItemBook book;
    Item a = Named("A"), b = Named("B");
    a.Id = 3;
    b.Id = 8;
    // The twin shares only the id and the next one only the name, so each refusal has a single
    // cause.
    Item twin = b;
    twin.Id = 3;
    Item sameName = a;
    sameName.Id = 9;
    Item bad = Named("");
    bad.Id = 4;
    EXPECT_FALSE(book.Restore({a, twin}, 0));
    EXPECT_FALSE(book.Restore({a, sameName}, 0));
    EXPECT_FALSE(book.Restore({a, bad}, 0));
    // Both items are good here; what fails is the current id 5, which belongs to neither.
    EXPECT_FALSE(book.Restore({a, b}, 5));
    EXPECT_TRUE(book.Items().empty()) << "a refused restore changes nothing";
    ASSERT_TRUE(book.Restore({a, b}, 8));
    EXPECT_EQ(book.Current(), 8);
    // Numbering goes on after the highest restored id, 8, and not after the number of items.
    EXPECT_EQ(book.Add(Named("C")).Id, 9);
}

} // namespace
} // namespace kestrava
