/*
 * Pins the wording shown for serial failures and line events. A failure number, the port as text
 * and the platform's reason go in; the main text comes from ForFailure and the smaller print
 * beneath it from FailureDetails. Three numbers have fixed texts that name the port, and the other
 * numbers tried fall back to a generic text that includes the reason.
 */
#include "digitiser/SerialMessages.h"

#include "platform/SerialPort.h"

#include <gtest/gtest.h>

namespace kestrava {
namespace {

// Starts with a blank because it is appended directly to the first sentence in the expected
// messages.
const std::string Drivers = " Check that the port number is correct, that it is not assigned to a printer or fax and "
                            "that you do not have the Window drivers for the tablet loaded up and running.";

TEST(SerialMessages, PortFailuresNameThePort) {
    struct Case {
        int Number;
        std::string Expected;
    } cases[] = {
        {serial_error::DeviceUnavailable, "Comm 2 is not available! Have you specified the correct serial port?"},
        {serial_error::PortInUse, "Comm 2 is already in use!" + Drivers},
        {serial_error::PortAlreadyOpen, "Comm 2 is already open!" + Drivers},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(serial_messages::IsPortFailure(c.Number)) << c.Number;
        EXPECT_EQ(serial_messages::ForFailure(c.Number, "2", ""), c.Expected) << c.Number;
    }
}

// The reason never enters the fixed text. FailureDetails returns it for 68 alone among the three
// port failures, so a caller needs both functions to show everything.
TEST(SerialMessages, UnavailableDeviceKeepsThePlatformReasonForTheDetails) {
    EXPECT_EQ(serial_messages::ForFailure(68, "1", "Permission denied"),
              "Comm 1 is not available! Have you specified the correct serial port?");
    EXPECT_EQ(serial_messages::FailureDetails(68, "Permission denied"), "Permission denied");
    // The other two keep their fixed texts, with nothing beneath, whatever the platform says.
    EXPECT_EQ(serial_messages::ForFailure(8013, "1", "Device busy"), "Comm 1 is already in use!" + Drivers);
    EXPECT_EQ(serial_messages::FailureDetails(8013, "Device busy"), "");
    EXPECT_EQ(serial_messages::FailureDetails(8005, "Port already open"), "");
}

// Here the reason is part of the main text, as in "ERROR #5. - Something broke". Zero gets no
// special treatment and is formatted like the others.
TEST(SerialMessages, OtherNumbersGetTheGenericText) {
    for (int n : {5, 8020, 0}) {
        EXPECT_FALSE(serial_messages::IsPortFailure(n)) << n;
        EXPECT_EQ(serial_messages::ForFailure(n, "1", "Something broke"),
                  "ERROR #" + std::to_string(n) + ". - Something broke");
    }
}

// The leading blank of the unknown format warning is part of the expected text.
TEST(SerialMessages, FixedTexts) {
    EXPECT_EQ(serial_messages::AlreadyOpenBeforeOpening("1"),
              "Comm Port #1 Is already open! You may have a hardware conflict!");
    EXPECT_EQ(serial_messages::EmulationSuspect(), "ERROR 5 - Emulation suspect");
    EXPECT_EQ(serial_messages::UnknownFormat(), " WARNING - Unknown digitizer format is not supported");
}

// An unknown code yields an empty string rather than a generic text, so callers must cope with
// having nothing to show.
TEST(SerialMessages, EventTexts) {
    EXPECT_EQ(serial_messages::EventText(comm_event::ParityError), "Parity error");
    EXPECT_EQ(serial_messages::EventText(comm_event::Break), "Break");
    EXPECT_EQ(serial_messages::EventText(comm_event::Ring), "Ring change");
    EXPECT_EQ(serial_messages::EventText(comm_event::Overrun), "Lost data");
    // 1005 is not one of the component's events.
    EXPECT_EQ(serial_messages::EventText(1005), "");
    EXPECT_EQ(serial_messages::EventText(0), "");
}

} // namespace
} // namespace kestrava
