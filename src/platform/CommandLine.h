#pragma once
#include <string>
#include <vector>

namespace kestrava {

// What the program was asked to do at start, read from its arguments (without the program's name).
// Options: --ini PATH, --drawing FILE, --job FILE (each also as --name=VALUE), --help (-h), --version.
// The window system's own options (-session ID, -platform NAME, -style NAME, ...) are passed over: the
// application object reads them.
// An argument that is not an option is a file to open: a job when it ends in ".kestrava" (in any case),
// a drawing otherwise, so that a file manager can hand over either with a bare file name. After "--"
// every argument is such a file. The first argument that cannot be read ends the reading: Error then
// says why, naming the argument.
struct CommandLine {
    // --help and --version end the program at once: the first of them given is answered.
    enum class Answer { None, Help, Version };
    Answer Early = Answer::None;
    std::vector<std::string> Drawings; // in the order given
    std::vector<std::string> Jobs;     // in the order given
    std::string Error;                 // empty when every argument was understood
};

CommandLine ReadCommandLine(const std::vector<std::string>& args);

// True for the name of a job file: it ends in ".kestrava", in any case.
bool IsJobFileName(const std::string& path);

} // namespace kestrava
