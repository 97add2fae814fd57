#pragma once
#include <QString>

namespace kestrava {

// A module of the program's own, opened with dlopen when it is first needed and kept: libraries that
// only some sessions use (Qt PDF, the TIFF and JPEG decoders) are then not loaded at every start.
struct ProgramModule {
    void* Entry = nullptr; // the entry point, when the module was opened
    QString Missing;       // why it could not be, when it could not
};

// Looks for `fileName` in the modules folder of an installed program, then at `builtPath` (where the
// build put it), and finds `entry` in it.
ProgramModule OpenProgramModule(const QString& fileName, const QString& builtPath, const char* entry);

} // namespace kestrava
