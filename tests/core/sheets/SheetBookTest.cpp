/*
 * Exercises the list of sheets that makes up a job: opening drawing pages, stepping, closing,
 * finding the scale at a point, offering scales from other sheets, and restoring a list. Open is
 * handed a function that says whether a sheet id has figures, and FigureCount supplies it from a
 * map the test fills. The answer decides whether the tablet sheet a book starts with gives way to
 * the first drawing or stays beside it. Calibrations and regions are written through Current, so
 * they land on whichever sheet was opened or shown last.
 */
#include "core/sheets/SheetBook.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace kestrava {
namespace {

// Figures per sheet id, as the figure record would count them.
struct FigureCount {
    std::map<int, int> On;
    // The function returned points back to this struct: it sees counts changed later, but must not
    // outlive it. Asking about an id that is not in the map adds it with a count of 0, which reads
    // as no figures.
    std::function<bool(int)> Counter() {
        return [this](int id) { return On[id] > 0; };
    }
};

DrawingState Page(const std::string& path, int page) {
    DrawingState drawing;
    drawing.Path = path;
    drawing.Page = page;
    return drawing;
}

TEST(SheetBook, AJobStartsAsTheTabletAreaAtTheSettingsScale) {
    const SheetBook book(200);
    ASSERT_EQ(book.Sheets().size(), 1u);
    EXPECT_TRUE(book.Current().IsTabletArea());
    EXPECT_EQ(SheetName(book.Current()), "Tablet area");
    EXPECT_EQ(book.Current().Calibration.Scale.Denominator, 200);
    EXPECT_EQ(book.Current().Calibration.Scale.Origin, ScaleOrigin::Settings);
    EXPECT_EQ(book.ScaleAt(10, 10).Denominator, 200);
}

TEST(SheetBook, OpeningAddsAPageOnceAndTakesTheEmptyTabletSheetsPlace) {
    FigureCount figures;
    SheetBook book(200);
    // Pages count from 0 but are named from 1, so page 1 of the PDF becomes "page 2". The TIFF
    // opened below gets no page in its name.
    const SheetBook::Opening first = book.Open(Page("drawings/plan-a1.pdf", 1), figures.Counter());
    EXPECT_TRUE(first.Added);
    ASSERT_EQ(book.Sheets().size(), 1u) << "the untouched tablet sheet is replaced";
    EXPECT_EQ(SheetName(book.Current()), "plan-a1.pdf page 2");
    EXPECT_EQ(book.Current().Calibration.Scale.Origin, ScaleOrigin::None) << "a drawing takes no scale from another";

    const SheetBook::Opening scan = book.Open(Page("site.TIF", 0), figures.Counter());
    EXPECT_TRUE(scan.Added);
    EXPECT_EQ(scan.Index, 1);
    EXPECT_EQ(SheetName(book.Current()), "site.TIF");

    // The same path and page again finds the sheet already at index 0 and shows it instead of
    // adding a third.
    const SheetBook::Opening again = book.Open(Page("drawings/plan-a1.pdf", 1), figures.Counter());
    EXPECT_FALSE(again.Added);
    EXPECT_EQ(again.Index, 0);
    EXPECT_EQ(book.CurrentIndex(), 0);
    EXPECT_EQ(book.Sheets().size(), 2u);
    EXPECT_NE(book.Sheets()[0].Id, book.Sheets()[1].Id);

    // A tablet sheet with figures on it stays beside the drawing.
    SheetBook traced(200);
    // The count has to be in place before Open, which asks for it to decide whether the tablet
    // sheet may go.
    figures.On[traced.Current().Id] = 3;
    traced.Open(Page("plan.pdf", 0), figures.Counter());
    ASSERT_EQ(traced.Sheets().size(), 2u);
    EXPECT_TRUE(traced.Sheets()[0].IsTabletArea());
    EXPECT_EQ(traced.CurrentIndex(), 1);
}

TEST(SheetBook, SteppingStopsAtTheEndsAndClosingKeepsAShownSheet) {
    FigureCount figures;
    SheetBook book(200);
    // Page 0 replaces the empty tablet sheet, so the three pages sit at indexes 0 to 2 with the
    // last one shown.
    for (int page = 0; page < 3; ++page) book.Open(Page("set.pdf", page), figures.Counter());
    ASSERT_EQ(book.CurrentIndex(), 2);
    EXPECT_FALSE(book.Step(+1));
    EXPECT_EQ(book.CurrentIndex(), 2);
    EXPECT_TRUE(book.Step(-1));
    EXPECT_TRUE(book.Step(-1));
    EXPECT_FALSE(book.Step(-1));
    EXPECT_EQ(book.CurrentIndex(), 0);

    // Remembered by id, because indexes shift when a sheet is closed.
    const int second = book.Sheets()[1].Id;
    book.Close(0); // the shown one: the next takes its place
    EXPECT_EQ(book.Current().Id, second);
    // Pages 1 and 2 are left. With page 2 shown at index 1, closing index 0 must move the shown
    // index down to 0.
    book.Show(1);
    book.Close(0); // one before the shown one: the same sheet stays shown
    EXPECT_EQ(book.Current().Drawing.Page, 2);
    book.Close(0); // the last: the job is the bare tablet area again, at the settings scale
    ASSERT_EQ(book.Sheets().size(), 1u);
    EXPECT_TRUE(book.Current().IsTabletArea());
    EXPECT_EQ(book.Current().Calibration.Scale.Denominator, 200);
    EXPECT_GT(book.Current().Id, second) << "a new sheet never takes an old sheet's id";
}

TEST(SheetBook, AFigureTakesTheSmallestRegionHoldingItsFirstPointElseTheSheetsScale) {
    FigureCount figures;
    SheetBook book(200);
    book.Open(Page("plan.pdf", 0), figures.Counter());
    book.Current().Calibration.Scale = {100, ScaleOrigin::Entered, {}};
    book.Current().Regions.push_back({0, 0, 400, 300, {50, ScaleOrigin::Drawing, "1:50"}, "Plan"});
    // Detail covers 80 x 80 and Plan 400 x 300, so at (350, 250), inside both, Detail's 1:20 wins.
    // (300, 200) is Detail's own corner and gets 20 too, so the edge counts as inside.
    book.Current().Regions.push_back({300, 200, 380, 280, {20, ScaleOrigin::Entered, {}}, "Detail"});
    // A region without a scale does not hide the sheet's own: (550, 50) lies in it and still gets
    // 100.
    book.Current().Regions.push_back({500, 0, 600, 100, {}, "No scale yet"});
    const struct {
        double X, Y, Denominator;
    } points[] = {{10, 10, 50}, {350, 250, 20}, {300, 200, 20}, {390, 250, 50}, {550, 50, 100}, {700, 500, 100}};
    for (const auto& p : points) EXPECT_EQ(book.ScaleAt(p.X, p.Y).Denominator, p.Denominator) << p.X << "," << p.Y;
}

TEST(SheetBook, ASheetWithoutAScaleIsOfferedTheOtherSheetsScalesByName) {
    FigureCount figures;
    SheetBook book(200);
    book.Open(Page("plan-a1.pdf", 1), figures.Counter());
    book.Current().Calibration.Scale = {100, ScaleOrigin::Entered, {}};
    book.Open(Page("map.tif", 0), figures.Counter());
    book.Current().Calibration.Scale = {116268.313145866, ScaleOrigin::TwoPoints, {}};
    book.Open(Page("detail.pdf", 0), figures.Counter());
    // The offers come in sheet order. The tablet sheet gave way to the first drawing, so its 1:200
    // is not among them, and 116268.31 is rounded to 116270 in the text.
    const std::vector<SheetBook::Offer> offers = book.ScaleOffers();
    ASSERT_EQ(offers.size(), 2u);
    EXPECT_EQ(offers[0].Text, "Use 1:100 from plan-a1.pdf page 2");
    EXPECT_EQ(offers[1].Text, "Use 1:116270 from map.tif");
    EXPECT_EQ(offers[0].Scale.Origin, ScaleOrigin::Sheet);
    EXPECT_EQ(offers[0].Scale.From, "plan-a1.pdf page 2");
}

TEST(SheetBook, RestoringRefusesWhatCannotBeABook) {
    SheetBook book(200);
    Sheet a, b;
    a.Id = 4;
    b.Id = 9;
    b.Drawing.Path = "x.pdf";
    // An empty list has no sheet to show, and index 2 is one past the end of two sheets.
    EXPECT_FALSE(book.Restore({}, 0));
    EXPECT_FALSE(book.Restore({a, b}, 2));
    // Has another path than the first sheet but the same id, 4, and ids must be unique within a
    // book.
    Sheet twin = b;
    twin.Id = 4;
    EXPECT_FALSE(book.Restore({a, twin}, 0));
    EXPECT_EQ(book.Sheets().size(), 1u) << "a refused restore changes nothing";
    ASSERT_TRUE(book.Restore({a, b}, 1));
    EXPECT_EQ(book.Current().Id, 9);
    FigureCount figures;
    book.Open(Page("y.pdf", 0), figures.Counter());
    EXPECT_EQ(book.Current().Id, 10) << "new ids follow the restored ones";
}

} // namespace
} // namespace kestrava
