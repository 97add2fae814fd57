// Writes test drawings: make-drawing OUT.pdf|OUT.png|OUT.tif|OUT.jpg [--paper W H] [--dpi N] [--pages N]
//                     [--password TEXT] (a PDF that asks for TEXT before it opens)
//                     [--lines N] (a dense plan of N strokes over the sheet, as a CAD export)
//                     [--line-sheets] (a PDF of the four sheets of lines of LineSheets instead)
//                     [--lzw] (a TIFF scan LZW-compressed)
#include "DrawingMaker.h"

#include <QFile>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv) {
    // Fonts need a GUI application; no display is needed to draw files.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: make-drawing OUT.pdf|OUT.png|OUT.tif|OUT.jpg [--paper W H] [--dpi N] [--pages N] "
                             "[--password TEXT] [--lines N] [--line-sheets] [--lzw]\n");
        return 2;
    }
    kestrava::drawing_maker::Sheet sheet;
    double dpi = 300;
    QString password;
    bool lines = false;
    for (int i = 2; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--paper") && i + 2 < args.size()) {
            sheet.PaperMm = QSizeF(args[i + 1].toDouble(), args[i + 2].toDouble());
            i += 2;
        } else if (args[i] == QLatin1String("--dpi") && i + 1 < args.size()) {
            dpi = args[++i].toDouble();
        } else if (args[i] == QLatin1String("--pages") && i + 1 < args.size()) {
            sheet.Pages = args[++i].toInt();
        } else if (args[i] == QLatin1String("--lzw")) {
            sheet.Lzw = true;
        } else if (args[i] == QLatin1String("--line-sheets")) {
            lines = true;
        } else if (args[i] == QLatin1String("--lines") && i + 1 < args.size()) {
            sheet.DenseLines = args[++i].toInt();
        } else if (args[i] == QLatin1String("--password") && i + 1 < args.size()) {
            password = args[++i];
        }
    }
    const QString out = args[1];
    const bool pdf = out.endsWith(QLatin1String(".pdf"));
    bool ok = pdf ? (lines ? kestrava::drawing_maker::WriteVectorPdf(out, kestrava::drawing_maker::LineSheets())
                           : kestrava::drawing_maker::WritePdf(out, sheet))
                  : kestrava::drawing_maker::WriteScan(out, sheet, dpi);
    if (ok && pdf && !password.isEmpty()) {
        const QString open = out + QStringLiteral(".open");
        ok = QFile::rename(out, open) &&
             kestrava::drawing_maker::LockPdf(open, out, password.toStdString(), password.toStdString() + "-owner");
        QFile::remove(open);
    }
    if (!ok) std::fprintf(stderr, "could not write %s\n", qPrintable(out));
    return ok ? 0 : 1;
}
