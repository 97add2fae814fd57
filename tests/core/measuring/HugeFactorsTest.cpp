#include "../SessionFixture.h"

#include "calibration/Calibration.h"

#include <functional>
#include <string>

namespace kestrava::testing {
namespace {

// A depth, rate or spot-height distance too large to compute with (beyond 1e12 in magnitude) is
// taken as "abc" is in each place, so no volume, cut and fill or derived total can become infinite.
class HugeFactorsTest : public SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        profile.Set("Depth", "1.5");
        profile.Set("Rate", "2");
        profile.Set("RatePer", "Volume");
    }

    struct Outcome {
        double Depth, Rate;
        std::string TxtDepth, TxtRate, TxtCutandFill;
        bool VolumeShown;
        bool operator==(const Outcome&) const = default;
    };
    Outcome After(const std::function<void(const std::string&)>& type, const std::string& text) {
        Started();
        type(text);
        return {session->Cal().Depth(), session->Cal().Rate(), Text("TxtDepth"), Text("TxtRate"),
                Text("TxtCutandFill"), session->Model().Visible("TxtVolume")};
    }
};

TEST_F(HugeFactorsTest, TypedValuesBeyondTheLimitAreTakenAsNoNumber) {
    struct Place {
        const char* Name;
        std::function<void(const std::string&)> Type;
    };
    const Place places[] = {
        {"depth box", [this](const std::string& t) { session->DepthTyped(t); }},
        {"depth dialog", [this](const std::string& t) { session->DepthDialogOk(2, t); }},
        {"rate dialog", [this](const std::string& t) { session->Cal().RateDialogOk(2, t, "Tons"); }},
        {"spot height",
         [this](const std::string& t) {
             session->Command("MnuCFStart");
             Square(100, 100, 200);
             Square(100, 100, 100);
             dialogs.InputAnswers = {t};
             session->Command("MnuCFStop");
         }},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.Name);
        const Outcome abc = After(place.Type, "abc");
        for (const char* huge : {"1e308", "-1e308", "1.000001e12"}) {
            EXPECT_EQ(After(place.Type, huge), abc) << huge;
            // Whatever remains in force, a figure and its totals stay finite.
            Square(100, 100, 200);
            session->Command("MnuAdd");
            for (const char* box : {"TxtVolume", "TxtAccumV", "TxtAccumCost", "TxtCost", "TxtCutandFill", "TxtAccumCF"})
                EXPECT_EQ(Text(box).find("Infinity"), std::string::npos) << huge << " " << box;
        }
        // The limit itself is taken.
        const Outcome limit = After(place.Type, "1e12");
        EXPECT_NE(limit, abc);
    }
}

// The fault as a user meets it: a depth of 1e308 typed into the box, and the volume of the next
// figure and the accumulated volume showed "Infinity" for the rest of the run.
TEST_F(HugeFactorsTest, AHugeDepthInTheBoxKeepsTheDepthInForce) {
    Started();
    session->DepthTyped("1e308");
    EXPECT_EQ(session->Cal().Depth(), 1.5);
    EXPECT_EQ(Text("TxtDepth"), "1.5");
    Square(100, 100, 200); // 2 m by 2 m
    session->Command("MnuAdd");
    EXPECT_EQ(Text("TxtAccumV"), "6.0");
}

TEST_F(HugeFactorsTest, StoredValuesBeyondTheLimitAreReplacedWithANote) {
    profile.Set("Depth", "1e308");
    profile.Set("Rate", "-2e12");
    Make();
    EXPECT_EQ(session->Cal().Depth(), 0);
    EXPECT_EQ(session->Cal().Rate(), 0);
    EXPECT_EQ(Text("TxtStatus"), "Stored depth 1E+308 replaced by 0. Stored rate -2000000000000 replaced by 0.");
    session->Command("MnuExit");
    EXPECT_EQ(profile.Read("MAIN", "Depth").value_or(""), "0");
    EXPECT_EQ(profile.Read("MAIN", "Rate").value_or(""), "0");
}

} // namespace
} // namespace kestrava::testing
