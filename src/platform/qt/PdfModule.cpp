/*
 * Opens PDF files through a separate library that is looked for and loaded on the first call, so
 * the program can start without it.
 */
#include "platform/qt/PdfModule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace kestrava {

namespace {

struct Module {
    OpenPdfPagesFunction Open = nullptr;
    QString Missing;
};

// Installed, the module lies in the library folder beside the program's; in the build tree, where
// the build put it.
QStringList Candidates() {
    // The installed place comes first, relative to the real program file with links resolved;
    // without that path only the build's place is tried.
    QStringList paths;
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (!program.isEmpty()) {
        const QDir folder = QFileInfo(program).absoluteDir();
        paths << folder.filePath(QStringLiteral(KESTRAVA_PDF_MODULE_INSTALLED));
    }
    paths << QStringLiteral(KESTRAVA_PDF_MODULE_BUILT);
    return paths;
}

const Module& TheModule() {
    // Runs once: a failed search is remembered too, so a module installed later is found only
    // after a restart.
    static const Module module = [] {
        Module m;
        QStringList failures;
        for (const QString& path : Candidates()) {
            if (!QFileInfo::exists(path)) continue;
            // RTLD_NOW makes unresolved symbols fail here, not in a later call. The library stays
            // loaded because Open points into it.
            void* library = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
            if (!library) {
                failures << QString::fromLocal8Bit(::dlerror());
                continue;
            }
            m.Open = reinterpret_cast<OpenPdfPagesFunction>(::dlsym(library, OpenPdfPagesSymbol));
            if (m.Open) return m;
            failures << QStringLiteral("%1 has no %2").arg(path, QString::fromLatin1(OpenPdfPagesSymbol));
        }
        m.Missing = failures.isEmpty() ? QStringLiteral(KESTRAVA_PDF_MODULE_NAME " is not installed")
                                       : failures.join(QStringLiteral("; "));
        return m;
    }();
    return module;
}

} // namespace

// ModuleMissing tells a missing module from a file the module couldn't open, which is reported
// through Error.
PdfOpening OpenPdfFile(const QString& path) {
    PdfOpening opening;
    const Module& module = TheModule();
    if (!module.Open) {
        opening.ModuleMissing = module.Missing;
        return opening;
    }
    opening.Pages.reset(module.Open(path, &opening.Error));
    return opening;
}

} // namespace kestrava
