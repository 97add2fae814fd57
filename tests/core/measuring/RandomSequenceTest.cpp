#include "../SessionFixture.h"
#include "core/figures/FigureLetters.h"
#include "platform/Numbers.h"

#include <cmath>
#include <random>

namespace kestrava::testing {
namespace {

// Long random runs of presses, moves, Add, Subtract, Reset and Length Mode on the pointer (0.01 m per
// count), checking after every step what must always hold.
class RandomSequenceTest : public SessionTest {
protected:
    // The letters of the figure lines of a history text, after its unit header.
    static std::vector<std::string> Letters(const std::string& history) {
        std::vector<std::string> letters;
        std::size_t at = history.find("\r\n");
        while (at != std::string::npos && at + 2 < history.size()) {
            const std::size_t from = at + 2;
            at = history.find("\r\n", from);
            const std::string line = history.substr(from, at - from);
            letters.push_back(line.substr(0, line.find(':')));
        }
        return letters;
    }

    void CheckInvariants(const Measurement& expected, const std::string& where) {
        SCOPED_TRACE(where);
        ASSERT_LE(session->Points().Count(), 999);
        // Letters run A, B, C ... since the last reset, in every history and on the stored figures.
        const std::vector<std::string> letters = Letters(Text("TxtLHist"));
        for (std::size_t i = 0; i < letters.size(); ++i)
            ASSERT_EQ(letters[i], FigureName(65 + static_cast<int>(i))) << Text("TxtLHist");
        ASSERT_EQ(Letters(Text("TxtAHist")), letters);
        ASSERT_EQ(session->Measurements().FigureLetter(), 65 + static_cast<int>(letters.size()));
        // The stored figures carry the same letters in order (a figure traced across a reset may have
        // no stored point left to carry its letter).
        int previous = 0;
        for (const auto& p : session->Points().Points()) {
            if (p.Letter == 0) continue;
            if (previous != 0) {
                ASSERT_EQ(p.Letter, previous + 1);
            }
            ASSERT_LT(p.Letter, session->Measurements().FigureLetter());
            previous = p.Letter;
        }
        // The accumulators hold what was added less what was subtracted, and show it.
        const Measurement& acc = session->Measurements().Accumulated();
        ASSERT_NEAR(acc.Length, expected.Length, 1e-9 * (1 + std::fabs(expected.Length)));
        ASSERT_NEAR(acc.Area, expected.Area, 1e-9 * (1 + std::fabs(expected.Area)));
        ASSERT_NEAR(acc.Volume, expected.Volume, 1e-9 * (1 + std::fabs(expected.Volume)));
        ASSERT_NEAR(acc.Derived, expected.Derived, 1e-9 * (1 + std::fabs(expected.Derived)));
        if (expected.Length != 0) {
            ASSERT_EQ(Text("TxtAccumL"), numbers::Fixed1(acc.Length));
            ASSERT_EQ(Text("TxtAccumA"), numbers::Fixed1(acc.Area));
            ASSERT_EQ(Text("TxtAccumV"), numbers::Fixed1(acc.Volume));
            ASSERT_EQ(Text("TxtAccumCost"), numbers::Fixed2(acc.Derived));
        }
    }
};

TEST_F(RandomSequenceTest, InvariantsHoldForSeededRuns) {
    struct Case {
        unsigned Seed;
        int Steps;
        double ResetChance; // per step; 0 lets the point list run into its limit
    };
    const Case cases[] = {{1, 3000, 0.003}, {42, 3000, 0.01}, {2024, 4000, 0.0}, {90210, 2500, 0.002}};
    int shutdowns = 0, rectangles = 0, resets = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.Seed));
        profile.Set("Depth", "2");
        profile.Set("Rate", "3");
        profile.Set("RatePer", "Area");
        dialogs.Log.clear();
        session.reset();
        Started();
        std::mt19937 rng(c.Seed);
        auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        Measurement expected;
        auto account = [&](const Measurement& last, int sign) {
            if (!(last.Length > 0.001)) return; // nothing finished since the last Add or Subtract
            expected = {expected.Length + sign * last.Length, expected.Area + sign * last.Area,
                        expected.Volume + sign * last.Volume, expected.Derived + sign * last.Derived};
        };
        for (int step = 0; step < c.Steps && !session->Ended(); ++step) {
            const std::string where = "step " + std::to_string(step);
            const Measurement last = session->Measurements().LastMeasurement();
            const int action = pick(0, 99);
            if (chance(c.ResetChance)) {
                const bool yes = chance(0.8);
                dialogs.MessageAnswers.push_back(yes ? MessageResult::Yes : MessageResult::No);
                const int before = session->Points().Count();
                session->Command("MnuResetAccum");
                if (yes) {
                    expected = {};
                    ++resets;
                }
                ASSERT_EQ(session->Points().Count(), yes ? 0 : before) << where;
            } else if (action < 55) {
                // A press anywhere, sometimes with a button code or a position the loop must ignore.
                const int button = chance(0.05) ? (chance(0.5) ? 0 : 150) : pick(1, 3);
                const double x = chance(0.03) ? 0.05 : pick(0, 4570), y = pick(0, 3040);
                session->PointerPressed(button, x, y);
                if (chance(0.3)) session->PointerMoved(button, x + pick(-50, 50), y + pick(-50, 50));
                session->PointerReleased();
            } else if (action < 62 && session->Digitiser().MeasureStatus == "Waiting") {
                // A rectangle whose measure is known: 0.01 m per count, sides beyond the 2 mm square.
                const double x = pick(50, 3000), y = pick(50, 2000), w = pick(30, 1500), h = pick(30, 1000);
                const int button = pick(1, 3);
                for (const auto& [cx, cy] : {std::pair{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}})
                    Click(cx, cy, button);
                if (session->Ended()) break;
                const Measurement& m = session->Measurements().LastMeasurement();
                ASSERT_NEAR(m.Area, w * h * 1e-4, 1e-9) << where;
                ASSERT_NEAR(m.Length, 2 * (w + h) * 0.01, 1e-9) << where;
                ASSERT_NEAR(m.Volume, m.Area * 2, 1e-9) << where;
                ASSERT_NEAR(m.Derived, m.Area * 3, 1e-9) << where;
                ++rectangles;
            } else if (action < 75) {
                session->Command(chance(0.5) ? "MnuAdd" : "CmdPlus");
                account(last, +1);
            } else if (action < 85) {
                session->KeyDown(chance(0.5) ? 109 : 189, 0);
                account(last, -1);
            } else if (action < 88) {
                session->Command("MnuLengthMode");
            } else {
                session->PointerMoved(0, pick(0, 4570), pick(0, 3040));
            }
            CheckInvariants(expected, where);
            if (::testing::Test::HasFatalFailure()) return;
        }
        if (session->Ended()) {
            // The only way out of a run: the point list filled up, after the warnings.
            ++shutdowns;
            const std::vector<std::string> shown = dialogs.Messages();
            ASSERT_GE(shown.size(), 2u);
            EXPECT_EQ(shown.back(), "Ooops! You didn't take heed of the warning! Shutting down for you own good.");
            EXPECT_EQ(shown[shown.size() - 2].rfind("Warning - Approaching the maximum", 0), 0u);
            EXPECT_EQ(session->Points().Count(), 999);
        }
    }
    // The table reaches the shutdown, resets and rectangles with known measures.
    EXPECT_GE(shutdowns, 1);
    EXPECT_GE(resets, 5);
    EXPECT_GE(rectangles, 20);
}

// Found by the random runs: an ignored press between figures left its button latched as the start
// button, so the next figure, begun with another button, closed on its second press.
TEST_F(SessionTest, IgnoredPressesLeaveTheNextFigureAlone) {
    struct Case {
        const char* What;
        int Button;
        double X, Y;
    };
    const Case cases[] = {
        {"button code above 100", 150, 500, 500},
        {"x below 0.1 counts", 2, 0.05, 500},
        {"y below 0.1 counts", 3, 500, 0.05},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        session.reset();
        Started();
        Click(c.X, c.Y, c.Button);
        EXPECT_EQ(Text("TxtStatus"), "Waiting");
        Square(100, 100, 1000); // 10 m square traced with button 1
        EXPECT_EQ(Text("TxtArea"), "100.0");
        EXPECT_EQ(Text("TxtLength"), "40.0");
        EXPECT_EQ(session->Points().Count(), 5);
    }
}

// Found by the fuzzer: a session destroyed (the program closing) while a two-point capture held the
// digitiser resumed the measuring loop beneath it, which finished its figure on members already gone.
TEST_F(SessionTest, ClosingDuringACaptureRunsNothingOfTheLoopBeneath) {
    Started();
    Click(100, 100);
    Click(1100, 100);
    Click(1100, 1100);
    session->PointerPressed(1, 100, 100); // closes the outline; its results wait for the release
    session->Command("MnuScale1_0");      // Calculate Scale takes the digitiser
    session->PointerReleased();           // the release goes to the capture
    ASSERT_TRUE(scaleDialog.IsOpen);
    const std::size_t drawn = surface.Ops.size();
    const int copies = clipboard.Sets;
    session.reset();
    EXPECT_EQ(surface.Ops.size(), drawn);
    EXPECT_EQ(clipboard.Sets, copies);
}

} // namespace
} // namespace kestrava::testing
