#pragma once
#include "platform/qt/drawing/PdfPages.h"

#include <QString>

#include <memory>

namespace kestrava {

struct PdfOpening {
    std::shared_ptr<PdfPages> Pages;
    PdfLoadError Error = PdfLoadError::None; // when Pages is null and ModuleMissing is empty
    QString ModuleMissing;                   // why the PDF module could not be opened, when it could not
};

// Loads a PDF file (with its password, empty for none) through the PDF module, which is opened on the
// first call and kept.
PdfOpening OpenPdfFile(const QString& path, const QString& password = {});

} // namespace kestrava
