/*
 * Looks for a shared library in up to two places, loads it and looks up one symbol; the first path
 * that yields the symbol wins, and the reasons of failed attempts are gathered until then.
 */
#include "platform/qt/drawing/ProgramModule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <dlfcn.h>

namespace kestrava {

ProgramModule OpenProgramModule(const QString& fileName, const QString& builtPath, const char* entry) {
    QStringList paths;
    // The link leads to the running executable, so the modules folder is found whatever the
    // working directory is.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (!program.isEmpty()) {
        const QDir folder = QFileInfo(program).absoluteDir();
        paths << folder.filePath(QStringLiteral(KESTRAVA_MODULES_INSTALLED) + QLatin1Char('/') + fileName);
    }
    paths << builtPath;

    ProgramModule module;
    QStringList failures;
    for (const QString& path : paths) {
        if (!QFileInfo::exists(path)) continue;
        // RTLD_NOW resolves the library's undefined symbols at once, so a missing one is reported
        // here and not at a later call.
        void* library = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            failures << QString::fromLocal8Bit(::dlerror());
            continue;
        }
        module.Entry = ::dlsym(library, entry);
        if (module.Entry) return module;
        failures << QStringLiteral("%1 has no %2").arg(path, QString::fromLatin1(entry));
    }
    // No failures means that no candidate path existed.
    module.Missing = failures.isEmpty() ? QStringLiteral("%1 is not installed").arg(fileName)
                                        : failures.join(QStringLiteral("; "));
    return module;
}

} // namespace kestrava
