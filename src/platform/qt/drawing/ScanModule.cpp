/*
 * Passes a scan on to the reader in a module opened at run time. The static keeps the outcome of
 * the first call, a failed opening included, so later calls then give the same Reason.
 */
#include "platform/qt/drawing/ScanModule.h"

#include "platform/qt/drawing/ProgramModule.h"

namespace kestrava {

StreamedScan ReadStreamedScan(StreamedFormat format, const QString& path, const ScanBudget& budget) {
    static const ProgramModule module = OpenProgramModule(
        QStringLiteral(KESTRAVA_SCAN_MODULE_NAME), QStringLiteral(KESTRAVA_SCAN_MODULE_BUILT), ReadStreamedScanSymbol);
    StreamedScan scan;
    if (!module.Entry) {
        scan.Reason = QStringLiteral("the image could not be read (%1)").arg(module.Missing);
        return scan;
    }
    // The cast is unchecked: the module's function must have exactly this signature.
    reinterpret_cast<ReadStreamedScanFunction>(module.Entry)(format, path, budget, &scan);
    return scan;
}

} // namespace kestrava
