#pragma once
// The yardsticks of DrawingViewBench: the same file drawn or decoded by the plainest tools, timed in
// the same run as the program. A PDF page is drawn by pdftoppm (poppler-utils) at the view's
// resolution; a JPEG is decoded by djpeg (libjpeg-turbo-progs) to nothing; a TIFF by libtiff, a strip
// at a time, to nothing.
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <tiffio.h>

#include <cstdio>
#include <vector>

namespace kestrava::bench {

// Milliseconds a tool took, or a negative number when it could not be run.
inline double TimedRun(const QString& program, const QStringList& args) {
    QProcess process;
    QElapsedTimer clock;
    clock.start();
    process.start(program, args);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), process.readAllStandardError().constData());
        return -1;
    }
    return clock.nsecsElapsed() / 1e6;
}

inline double TiffDecodeMs(const QString& file) {
    QElapsedTimer clock;
    clock.start();
    TIFF* tiff = TIFFOpen(QFile::encodeName(file).constData(), "r");
    if (!tiff) return -1;
    std::vector<unsigned char> strip(static_cast<std::size_t>(TIFFStripSize(tiff)));
    const tstrip_t strips = TIFFNumberOfStrips(tiff);
    for (tstrip_t s = 0; s < strips; ++s)
        if (TIFFReadEncodedStrip(tiff, s, strip.data(), static_cast<tmsize_t>(strip.size())) < 0) {
            TIFFClose(tiff);
            return -1;
        }
    TIFFClose(tiff);
    return clock.nsecsElapsed() / 1e6;
}

// One run of the yardstick for `file`, a PDF page drawn at `dpi`; what it is, in `what`.
inline double ReferenceMs(const QString& file, double dpi, QString& what) {
    if (file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        static QTemporaryDir out;
        what = QStringLiteral("pdftoppm -r %1 (the view's resolution)").arg(dpi, 0, 'f', 3);
        return TimedRun(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi, 'f', 3),
                                                     QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                     QStringLiteral("1"), QStringLiteral("-singlefile"), file,
                                                     out.filePath(QStringLiteral("page"))});
    }
    if (file.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) ||
        file.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive)) {
        what = QStringLiteral("djpeg to nothing");
        return TimedRun(QStringLiteral("djpeg"), {QStringLiteral("-outfile"), QStringLiteral("/dev/null"), file});
    }
    if (file.endsWith(QLatin1String(".tif"), Qt::CaseInsensitive) ||
        file.endsWith(QLatin1String(".tiff"), Qt::CaseInsensitive)) {
        what = QStringLiteral("libtiff decoding to nothing");
        return TiffDecodeMs(file);
    }
    return -1;
}

} // namespace kestrava::bench
