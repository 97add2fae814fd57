#pragma once
#include <string>

namespace kestrava::serial_messages {

std::string AlreadyOpenBeforeOpening(const std::string& port);
// The message for a port failure number (68, 8005, 8013), or the generic "ERROR #" text.
std::string ForFailure(int number, const std::string& port, const std::string& description);
// What the message box shows beneath a failure's fixed text: the platform's reason for 68, else nothing.
std::string FailureDetails(int number, const std::string& description);
bool IsPortFailure(int number);
std::string Generic(int number, const std::string& description);
std::string EmulationSuspect();
std::string UnknownFormat();
// The device vanished under an open port; the platform's reason goes beneath it as the details.
std::string DeviceLost(const std::string& port, const std::string& device);
// The text of a comm event code, empty for a code not in the table.
std::string EventText(int code);

} // namespace kestrava::serial_messages
