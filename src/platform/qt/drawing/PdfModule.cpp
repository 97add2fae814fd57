/*
 * Opens PDF files through a separately loaded module and puts the raw pointer it returns under
 * shared ownership.
 */
#include "platform/qt/drawing/PdfModule.h"

#include "platform/qt/drawing/ProgramModule.h"

namespace kestrava {

PdfOpening OpenPdfFile(const QString& path, const QString& password) {
    // The static keeps a failed attempt as well, so a missing module is not looked for again in
    // the same run.
    static const ProgramModule module = OpenProgramModule(
        QStringLiteral(KESTRAVA_PDF_MODULE_NAME), QStringLiteral(KESTRAVA_PDF_MODULE_BUILT), OpenPdfPagesSymbol);
    PdfOpening opening;
    if (!module.Entry) {
        opening.ModuleMissing = module.Missing;
        return opening;
    }
    const auto open = reinterpret_cast<OpenPdfPagesFunction>(module.Entry);
    opening.Pages.reset(open(path, password, &opening.Error));
    return opening;
}

} // namespace kestrava
