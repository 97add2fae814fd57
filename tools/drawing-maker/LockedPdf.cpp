/*
 * Copies a PDF through qpdf, adding passwords and the chosen encryption. The encryption has to be
 * set before the write, which produces the output. qpdf reports errors by throwing, so a single
 * try block around reading, setup and writing turns them into false.
 */
#include "DrawingMaker.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>

namespace kestrava::drawing_maker {

bool LockPdf(const QString& from, const QString& to, const std::string& userPassword,
             const std::string& ownerPassword, Lock lock) {
    try {
        QPDF pdf;
        // qpdf may still read objects from the source while writing, so `from` and `to` must be
        // different files.
        pdf.processFile(from.toLocal8Bit().constData());
        QPDFWriter writer(pdf, to.toLocal8Bit().constData());
        // The same files every time: tests compare what they open.
        writer.setStaticID(true);
        const char* user = userPassword.c_str();
        const char* owner = ownerPassword.c_str();
        switch (lock) {
        case Lock::Rc4:
            // The last argument selects AES, the only difference from the AES-128 case.
            writer.setR4EncryptionParametersInsecure(user, owner, true, true, true, true, true, true, qpdf_r3p_full,
                                                     true, false);
            break;
        case Lock::Aes128:
            writer.setR4EncryptionParametersInsecure(user, owner, true, true, true, true, true, true, qpdf_r3p_full,
                                                     true, true);
            break;
        case Lock::Aes256:
            writer.setR6EncryptionParameters(user, owner, true, true, true, true, true, true, qpdf_r3p_full, true);
            break;
        }
        writer.write();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace kestrava::drawing_maker
