#pragma once
#include "core/session/Session.h"
#include "support/FakeSerialPort.h"
#include "support/RecordingSurface.h"
#include "support/SessionFakes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kestrava::testing {

// A whole session on fakes. Settings go into `profile` before Load(); the default here is the pointing
// device with 0.01 m per count (10 lines per mm at 1:100), so traced numbers come out round.
class SessionTest : public ::testing::Test, protected SessionFakes {
protected:
    void SetUp() override {
        profile.Set("Resolution", "10");
        profile.Set("LPI_or_LPMM", "LPMM");
        profile.Set("Scale", "100");
        profile.Set("Beeps", "OFF");
    }

    Session& Make() {
        // The old session first: it unregisters from the shared port, which the new one must keep.
        session.reset();
        session = std::make_unique<Session>(Services(port, surface));
        session->Load();
        return *session;
    }
    Session& Started() {
        Make();
        session->Command("Command1");
        return *session;
    }

    // One press and release of the pointer at (x, y) in counts.
    void Click(double x, double y, int button = 1) {
        session->PointerPressed(button, x, y);
        session->PointerReleased();
    }
    // An outline through the corners, closed by pressing the first corner again.
    void Outline(const std::vector<std::pair<double, double>>& corners) {
        for (const auto& c : corners) Click(c.first, c.second);
        Click(corners.front().first, corners.front().second);
    }
    // A square with its lower-left corner at (x, y) and a side of `side` counts.
    void Square(double x, double y, double side) { Outline({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}}); }

    const std::string& Text(const char* name) const { return session->Model().Text(name); }

    FakeSerialPort port;
    RecordingSurface surface;
    std::unique_ptr<Session> session;
};

} // namespace kestrava::testing
