/*
 * Turns serial port failures and comm events into the wording the user sees, with pure functions
 * that open no port and keep no state. A failure number picks a fixed text that carries the port
 * number, or falls back to the generic "ERROR #" form. The platform's own reason is handed out
 * separately, so that a message box can show it beneath the fixed text.
 */
#include "digitiser/SerialMessages.h"

#include "platform/SerialPort.h"

namespace kestrava::serial_messages {

std::string AlreadyOpenBeforeOpening(const std::string& port) {
    return "Comm Port #" + port + " Is already open! You may have a hardware conflict!";
}

// The same three numbers have their own wording in ForFailure. Keep the two lists in step, or a
// port failure ends up with the generic text.
bool IsPortFailure(int number) {
    return number == serial_error::DeviceUnavailable || number == serial_error::PortAlreadyOpen ||
           number == serial_error::PortInUse;
}

std::string Generic(int number, const std::string& description) {
    return "ERROR #" + std::to_string(number) + ". - " + description;
}

std::string ForFailure(int number, const std::string& port, const std::string& description) {
    // Goes only with the two texts about a port that is taken; a missing device gets the question
    // about the port number instead.
    const std::string drivers = " Check that the port number is correct, that it is not assigned to a printer or "
                                "fax and that you do not have the Window drivers for the tablet loaded up and "
                                "running.";
    switch (number) {
    case serial_error::DeviceUnavailable:
        return "Comm " + port + " is not available! Have you specified the correct serial port?";
    case serial_error::PortInUse:
        return "Comm " + port + " is already in use!" + drivers;
    case serial_error::PortAlreadyOpen:
        return "Comm " + port + " is already open!" + drivers;
    default:
        return Generic(number, description);
    }
}

std::string FailureDetails(int number, const std::string& description) {
    // The platform's reason tells a missing device from a refused one (and how to mend that).
    return number == serial_error::DeviceUnavailable ? description : std::string();
}

std::string EmulationSuspect() { return "ERROR 5 - Emulation suspect"; }

std::string UnknownFormat() { return " WARNING - Unknown digitizer format is not supported"; }

std::string DeviceLost(const std::string& port, const std::string& device) {
    return "Comm " + port + " (" + device + ") stopped working."
           "\r\n\r\nThe port has been closed and every measurement is kept. Reconnect the tablet, then choose "
           "Reset Tablet from the Settings menu to open the port again.";
}

// The table has gaps: 1005, for one, has no entry and gives the empty text.
std::string EventText(int code) {
    switch (code) {
    case 1001: return "Break";
    case 1002: return "CTS timeout";
    case 1003: return "DSR timeout";
    case 1004: return "Frame error";
    case 1006: return "Lost data";
    case 1007: return "CD timeout";
    case 1008: return "Input overflow";
    case 1009: return "Parity error";
    case 1010: return "Tx overflow";
    case 1: return "Threshold out";
    case 2: return "Threshold in";
    case 3: return "CTS change";
    case 4: return "DSR change";
    case 5: return "CD change";
    case 6: return "Ring change";
    default: return "";
    }
}

} // namespace kestrava::serial_messages
