/*
 * Both print commands go through PrintJob, which applies the remembered orientation, picks the
 * default printer or the PDF route, and calls the document function it was handed. The document
 * functions take any QPrinter, so paper and PDF share the same layout code, and their result tells
 * the PDF route whether to keep its file. A flag shared by the two commands makes every job after
 * the first Print Screen begin in landscape.
 */
#include "shell/Printing.h"

#include "core/Session.h"
#include "platform/DisplayModel.h"
#include "shell/PrinterSurface.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include <filesystem>
#include <string_view>
#include <system_error>

namespace kestrava {
namespace {

// The status and message texts of the printing fallback, side by side.
QString PrintedTo(const QString& path) { return QStringLiteral("Printed to %1").arg(QDir::toNativeSeparators(path)); }
QString NotPrinted(const QString& path, const QString& reason) {
    return QStringLiteral("The page could not be printed to %1: %2").arg(QDir::toNativeSeparators(path), reason);
}
const QString MessageTitle = QStringLiteral("Kestrava");

// The printer object of the old program lived for the whole run, so Print Data printed in whatever
// orientation the last Print Screen had left. A fresh QPrinter is made per job; this remembers it.
bool screenPrinted = false;

// Splits at CR, LF or CR LF. Blank lines inside the text are kept, but a break at the very end
// adds no empty line: "a\r\n\r\nb\r\n" gives "a", "" and "b". Empty text adds nothing.
void AppendLines(std::vector<std::string>& lines, std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t stop = text.find_first_of("\r\n", start);
        if (stop == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            return;
        }
        lines.emplace_back(text.substr(start, stop - start));
        // CR LF counts as one break. The compare is cut short at the end of the text, so a final
        // lone CR is stepped over by 1.
        start = stop + (text.compare(stop, 2, "\r\n") == 0 ? 2 : 1);
    }
}

// The printable area in the painter's coordinates: the painter's origin is its top-left corner.
QRectF PrintableArea(const QPrinter& printer) { return QRectF(0, 0, printer.width(), printer.height()); }

// `print` is one of the two document functions below; `stem` serves as the document name and as
// the start of the PDF's file name.
void PrintJob(Session& session, QWidget* parent, const QString& stem, bool (*print)(Session&, QPrinter&)) {
    const bool landscape = screenPrinted;
    auto job = [&](QPrinter& printer) {
        // Set before `print` begins the painter, so it holds from the first page. PrintDataTo
        // relies on this, as it sets no orientation itself.
        if (landscape) printer.setPageOrientation(QPageLayout::Landscape);
        printer.setDocName(stem);
        return print(session, printer);
    };
    const QPrinterInfo target = QPrinterInfo::defaultPrinter();
    if (!target.isNull()) {
        QPrinter printer(target, QPrinter::HighResolution);
        job(printer);
        return;
    }
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const PdfOutcome outcome = PrintToPdf(folder, stem, job);
    if (outcome.Ok)
        session.Model().SetText("TxtStatus", PrintedTo(outcome.Path).toStdString());
    else
        QMessageBox::warning(parent, MessageTitle, NotPrinted(outcome.Path, outcome.Error));
}

} // namespace

void PrintScreen(Session& session, QWidget* parent) {
    PrintJob(session, parent, QStringLiteral("Kestrava plan"), PrintScreenTo);
    // Raised after the job and whatever its outcome, so even a Print Screen that failed turns the
    // next Print Data to landscape.
    screenPrinted = true;
}

void PrintData(Session& session, QWidget* parent) { PrintJob(session, parent, QStringLiteral("Kestrava data"), PrintDataTo); }

bool PrintScreenTo(Session& session, QPrinter& printer) {
    // Must come before PrintableArea is read, since turning the page swaps the printer's width and
    // height.
    printer.setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    PrinterSurface page(painter, PrintableArea(printer));
    page.Text(0, 0, "Kestrava", colours::Black);
    session.DrawPrintedPlan(page);
    return painter.end();
}

bool PrintDataTo(Session& session, QPrinter& printer) {
    const std::vector<std::string> lines = PrintDataLines(session.Model());
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // Measured against the printer, not the screen, so that line heights are in the same units as
    // the printable area.
    const QFontMetricsF metrics(painter.font(), &printer);
    const QRectF area = PrintableArea(printer);
    qreal y = 0;
    for (const std::string& line : lines) {
        // A line that would cross the bottom edge starts a new page. With height 40, spacing 44
        // and a page of 100, lines stand at 0 and 44, and the third, at 88, moves on because 128
        // exceeds 100. The test on y keeps a line taller than the page from leaving a blank page
        // before it.
        if (y > 0 && y + metrics.height() > area.height()) {
            if (!printer.newPage()) {
                painter.end();
                return false;
            }
            y = 0;
        }
        painter.drawText(QRectF(0, y, area.width(), metrics.height()),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextExpandTabs | Qt::TextDontClip,
                         QString::fromStdString(line));
        // Spacing includes the font's leading, while the page test uses the height alone, so the
        // last line needs no room for a gap below it.
        y += metrics.lineSpacing();
    }
    return painter.end();
}

// Sections come in table order. A checked item with an empty history still prints its heading;
// with nothing checked the list is empty, and PrintDataTo still begins and ends a document.
std::vector<std::string> PrintDataLines(const DisplayModel& model) {
    struct Section {
        const char* Item;
        const char* Heading;
        const char* History;
    };
    // The derived history is never printed.
    static constexpr Section sections[] = {{"MnuLHist", "LENGTHS", "TxtLHist"},
                                           {"MnuAHist", "AREAS", "TxtAHist"},
                                           {"MnuVHist", "VOLUMES", "TxtVHist"},
                                           {"MnuCFHist", "Cut & Fill", "TxtCFHist"}};
    std::vector<std::string> lines;
    for (const Section& section : sections) {
        if (!model.Checked(section.Item)) continue;
        lines.emplace_back(section.Heading);
        AppendLines(lines, model.Text(section.History));
        // Cut & Fill alone closes with a total, taken from its own text field and not from the
        // history.
        if (std::string_view(section.Item) == "MnuCFHist")
            lines.push_back("Cut & Fill Total =" + model.Text("TxtCutandFill"));
    }
    return lines;
}

QString PdfFileName(const QString& folder, const QString& stem, const QDateTime& when) {
    const QDir dir(folder);
    const QString base = stem + QLatin1Char(' ') + when.toString(QStringLiteral("yyyy-MM-dd hhmmss"));
    QString path = dir.filePath(base + QStringLiteral(".pdf"));
    // The time runs only to the second, so two jobs within one second meet here: the first keeps
    // the plain name and the second gets " (2)".
    for (int copy = 2; QFile::exists(path); ++copy)
        path = dir.filePath(QStringLiteral("%1 (%2).pdf").arg(base).arg(copy));
    return path;
}

PdfOutcome PrintToPdf(const QString& folder, const QString& stem,
                      const std::function<bool(QPrinter&)>& print) {
    PdfOutcome outcome;
    // Filled before anything can fail, so that the caller's message can name the file in every
    // outcome.
    outcome.Path = PdfFileName(folder, stem, QDateTime::currentDateTime());
    std::error_code error;
    // A folder that already exists is no error here.
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(folder).toStdString()), error);
    if (error) {
        outcome.Error = QString::fromStdString(error.message());
        return outcome;
    }
    // QPrinter gives no reason when it cannot open its file; opening it here first does.
    QFile file(outcome.Path);
    if (!file.open(QIODevice::WriteOnly)) {
        outcome.Error = file.errorString();
        return outcome;
    }
    // Closed again before QPrinter opens the same path for itself; the empty file it leaves is
    // overwritten.
    file.close();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(outcome.Path);
    if (!print(printer)) {
        // Removes the empty or partly written file, so a failed job leaves no PDF behind.
        file.remove();
        outcome.Error = QStringLiteral("the printer could not start the document");
        return outcome;
    }
    outcome.Ok = true;
    return outcome;
}

} // namespace kestrava
