#include "../SessionFixture.h"

#include <cmath>
#include <string>

namespace kestrava::testing {
namespace {

// Values from the settings file that nothing could be measured with are replaced at start, with a
// note in the status box; the replacement is what the file gets at exit.
class StoredSettingsRepairTest : public SessionTest {
  protected:
    void Trace100By50Metres() {
        // At 1:200 and 100 lines per inch one count is 0.0508 m.
        const double w = 100 / 0.0508, h = 50 / 0.0508;
        Outline({{10, 10}, {10 + w, 10}, {10 + w, 10 + h}, {10, 10 + h}});
    }
};

TEST_F(StoredSettingsRepairTest, ScalesThatCannotBeUsedBecome200) {
    struct Case {
        const char* Stored;
        const char* Note;
    };
    const Case cases[] = {
        {"0", "Stored scale 1:0 replaced by 1:200."},
        {"-100", "Stored scale 1:-100 replaced by 1:200."},
        {"1e308", "Stored scale 1:1E+308 replaced by 1:200."},
        {"1e400", "Stored scale 1:0 replaced by 1:200."},
        {"1:500", nullptr}, // reads as 1, a scale that can be used
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stored);
        profile.Set("Scale", c.Stored);
        profile.Set("Resolution", "100");
        profile.Set("LPI_or_LPMM", "LPI");
        Started();
        if (c.Note == nullptr) {
            EXPECT_EQ(session->Cal().Scale(), 1);
            continue;
        }
        EXPECT_EQ(session->Settings().Scale, 200);
        EXPECT_EQ(Text("TxtScale"), "1:200");
        EXPECT_TRUE(session->Model().Checked("MnuScale1_7"));
        Trace100By50Metres();
        EXPECT_EQ(Text("TxtArea"), "5000.0");
        session->Command("MnuAdd");
        EXPECT_EQ(Text("TxtAccumA"), "5000.0");
        EXPECT_EQ(Text("TxtAccumL"), "300.0");
        session->Command("MnuExit");
        EXPECT_EQ(profile.Read("MAIN", "Scale").value_or(""), "200");
        // The note is what the status box showed before Start.
        Make();
        EXPECT_EQ(Text("TxtStatus"), "Inactive");
        profile.Set("Scale", c.Stored);
        Make();
        EXPECT_EQ(Text("TxtStatus"), c.Note);
    }
}

TEST_F(StoredSettingsRepairTest, ResolutionsThatCannotBeUsedBecome100LinesPerInch) {
    struct Case {
        const char* Stored;
        const char* Unit;
    };
    const Case cases[] = {{"0", "LPI"}, {"", "LPMM"}, {"-50", "LPI"}, {"abc", "LPMM"}, {"1e400", "LPI"},
                          {"1e-320", "LPMM"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stored);
        profile.Set("Resolution", c.Stored);
        profile.Set("LPI_or_LPMM", c.Unit);
        profile.Set("Scale", "200");
        Started();
        EXPECT_EQ(Text("TxtStatus"), "Waiting");
        EXPECT_DOUBLE_EQ(session->Digitiser().Resolution, 100 / 25.4);
        EXPECT_EQ(session->Settings().Resolution, "100");
        EXPECT_EQ(session->Settings().LpiOrLpmm, "LPI");
        // The 2 mm closing square is there again: pressing the first corner closes the outline.
        Trace100By50Metres();
        EXPECT_EQ(Text("TxtArea"), "5000.0");
        Make();
        EXPECT_EQ(Text("TxtStatus"),
                  std::string("Stored resolution \"") + c.Stored + "\" replaced by 100 lines per inch.");
    }
}

TEST_F(StoredSettingsRepairTest, TabletSizesOutsideTenMetresAreReplaced) {
    struct Case {
        const char* Width;
        const char* Height;
        double KeptWidth, KeptHeight;
        const char* Note;
    };
    const Case cases[] = {
        {"1e308", "304", 457, 304, "Stored tablet width 1E+308 mm replaced by 457 mm."},
        {"457", "10001", 457, 304, "Stored tablet height 10001 mm replaced by 304 mm."},
        {"-5", "-1", 457, 304,
         "Stored tablet width -5 mm replaced by 457 mm. Stored tablet height -1 mm replaced by 304 mm."},
        {"10000", "0.5", 10000, 0.5, "Inactive"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Width);
        profile.Set("Tablet Width", c.Width);
        profile.Set("Tablet Height", c.Height);
        Make();
        EXPECT_EQ(Text("TxtStatus"), c.Note);
        EXPECT_EQ(session->Settings().TabletWidth, c.KeptWidth);
        EXPECT_EQ(session->Digitiser().TabletWidth, c.KeptWidth);
        EXPECT_EQ(session->Settings().TabletHeight, c.KeptHeight);
        EXPECT_EQ(session->Digitiser().TabletHeight, c.KeptHeight);
    }
}

// The note joins the others when several values are replaced, and Start shows its own status.
TEST_F(StoredSettingsRepairTest, NotesOfSeveralValuesAreJoined) {
    profile.Set("Scale", "0");
    profile.Set("Resolution", "0");
    Make();
    EXPECT_EQ(Text("TxtStatus"),
              "Stored scale 1:0 replaced by 1:200. Stored resolution \"0\" replaced by 100 lines per inch.");
    session->Command("Command1");
    EXPECT_EQ(Text("TxtStatus"), "Waiting");
}

} // namespace
} // namespace kestrava::testing
