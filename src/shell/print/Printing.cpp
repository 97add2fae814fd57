/*
 * Turns the screen figures or the checked histories into a print job. PrintScreen and PrintData
 * wrap their drawing function in a callback for PrintDocument, which runs it on the default
 * printer or, through PrintToPdf, on a PDF printer. PrintToPdf has NewPdfFile claim a file name
 * first, prints over that empty file, and removes it if the callback fails. The flag screenPrinted
 * is shared across jobs: once PrintScreen has run a job, later documents start in landscape.
 * PrintScreenTo and PrintDataTo work on a given printer without touching that flag.
 */
#include "shell/print/Printing.h"

#include "core/session/Session.h"
#include "platform/DisplayModel.h"
#include "shell/print/DrawingPrint.h"
#include "shell/print/PrinterSurface.h"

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
    // The two-argument arg() fills both places in one pass, so a "%2" inside the path is not taken
    // for the place of the reason.
    return QStringLiteral("The page could not be printed to %1: %2").arg(QDir::toNativeSeparators(path), reason);
}
const QString MessageTitle = QStringLiteral("Kestrava");

// The printer object of the old program lived for the whole run, so Print Data printed in whatever
// orientation the last Print Screen had left. A fresh QPrinter is made per job; this remembers it.
bool screenPrinted = false;

// Splits at CR, LF or CRLF, keeping empty lines between breaks but adding none after a final one:
// "a\r\nb\n\nc\n" gives "a", "b", "", "c". Empty text adds nothing.
void AppendLines(std::vector<std::string>& lines, std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t stop = text.find_first_of("\r\n", start);
        if (stop == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            return;
        }
        lines.emplace_back(text.substr(start, stop - start));
        // CRLF counts as one break and is skipped whole; stepping by 1 there would add an empty
        // line after each row.
        start = stop + (text.compare(stop, 2, "\r\n") == 0 ? 2 : 1);
    }
}

// The printable area in the painter's coordinates: the painter's origin is its top-left corner.
QRectF PrintableArea(const QPrinter& printer) { return QRectF(0, 0, printer.width(), printer.height()); }

} // namespace

QString PrintDocument(Session& session, QWidget* parent, const PrintDestination& destination, const QString& stem,
                      const std::function<bool(QPrinter&)>& print) {
    const bool landscape = screenPrinted;
    auto job = [&](QPrinter& printer) {
        if (landscape) printer.setPageOrientation(QPageLayout::Landscape);
        printer.setDocName(stem);
        return print(printer);
    };
    if (destination.UseDefaultPrinter) {
        // A null printer means none is set up, and the job falls through to the PDF branch.
        const QPrinterInfo target = QPrinterInfo::defaultPrinter();
        if (!target.isNull()) {
            QPrinter printer(target, QPrinter::HighResolution);
            job(printer);
            return {};
        }
    }
    const QString folder = destination.PdfFolder.isEmpty()
                               ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                               : destination.PdfFolder;
    const PdfOutcome outcome = PrintToPdf(folder, stem, job);
    if (!outcome.Ok) {
        // The path is empty when the folder or the file could not be made, so the message then
        // names the folder instead.
        QMessageBox::warning(parent, MessageTitle, NotPrinted(outcome.Path.isEmpty() ? folder : outcome.Path,
                                                              outcome.Error));
        return {};
    }
    session.Model().SetText("TxtStatus", PrintedTo(outcome.Path).toStdString());
    return outcome.Path;
}

QString PrintScreen(Session& session, QWidget* parent, const PrintDestination& destination,
                    const DrawingSource* drawing, std::optional<PrintedArea> area) {
    if (drawing && !area) area = AskPrintedArea(parent);
    if (drawing && !area) return {};
    // Plan is used only when there is no drawing and the caller gave no area; with a drawing, the
    // area is known by now.
    const PrintedArea printed = area.value_or(PrintedArea::Plan);
    QString pdf = PrintDocument(session, parent, destination, QStringLiteral("Kestrava-plan"),
                                [&](QPrinter& p) { return PrintScreenTo(session, p, drawing, printed); });
    // Set whether or not the page came out; a cancelled area question has returned earlier and
    // leaves the flag as it was.
    screenPrinted = true;
    return pdf;
}

QString PrintData(Session& session, QWidget* parent, const PrintDestination& destination) {
    return PrintDocument(session, parent, destination, QStringLiteral("Kestrava-data"),
                         [&](QPrinter& p) { return PrintDataTo(session, p); });
}

bool PrintScreenTo(Session& session, QPrinter& printer, const DrawingSource* drawing, PrintedArea area) {
    // Must come before begin() and PrintableArea(), so that the width and height measured for the
    // page are those of landscape.
    printer.setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    PrinterSurface page(painter, PrintableArea(printer));
    // No frame is set yet, so 0,0 is the top-left corner of the printable area in the painter's
    // own units.
    page.Text(0, 0, "Kestrava", colours::Black);
    const DrawingState& sheet = session.Drawings().State();
    // The callback maps the frame's corners through `page`, so it relies on the surface's frame
    // being in force when it is called. The clip comes after the drawing and holds for what the
    // painter draws from then on.
    session.DrawPrintedPlan(page, area, [&](const CountRect& frame) {
        if (drawing && sheet.Open()) PrintDrawing(painter, page, *drawing, sheet.PaperToCounts, frame);
        // Only what the view shows: figures running out of it end at its edge, as on the screen.
        if (area == PrintedArea::View)
            painter.setClipRect(QRectF(page.Map(frame.Left, frame.Top), page.Map(frame.Right, frame.Bottom)).normalized());
    });
    return painter.end();
}

bool PrintDataTo(Session& session, QPrinter& printer) {
    const std::vector<std::string> lines = PrintDataLines(session.Model());
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // Measured for the printer, not the screen, so heights are in the same units as the page area.
    const QFontMetricsF metrics(painter.font(), &printer);
    const QRectF area = PrintableArea(printer);
    qreal y = 0;
    for (const std::string& line : lines) {
        // A line that would cross the bottom edge starts a new page. With area height 100, line
        // height 12 and spacing 14, the seventh line at 84 ends at 96 and fits; the eighth at 98
        // would end at 110 and moves. The y > 0 test keeps a line taller than the page from asking
        // for new pages before it is drawn.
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
        y += metrics.lineSpacing();
    }
    return painter.end();
}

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
        // An unchecked item leaves out its heading too; a checked one with an empty history still
        // prints its heading.
        if (!model.Checked(section.Item)) continue;
        lines.emplace_back(section.Heading);
        AppendLines(lines, model.Text(section.History));
        if (std::string_view(section.Item) == "MnuCFHist")
            lines.push_back("Cut & Fill Total =" + model.Text("TxtCutandFill"));
    }
    return lines;
}

QString NewPdfFile(const QString& folder, const QString& stem, const QDateTime& when, QString* error) {
    const QDir dir(folder);
    const QString base = stem + QLatin1Char('-') + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // Opening with NewOnly claims the name, so two jobs in the same second never share a file.
    for (int copy = 1; copy < 1000; ++copy) {
        // The first try has no number, the second ends in "-2", and the last is "-999".
        const QString name = copy == 1 ? base : QStringLiteral("%1-%2").arg(base).arg(copy);
        QFile file(dir.filePath(name + QStringLiteral(".pdf")));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return file.fileName();
        // Open failed though no such file exists, so the name is not the trouble and another
        // number would not help: give up with the system's reason.
        if (!file.exists()) {
            if (error != nullptr) *error = file.errorString();
            return {};
        }
    }
    if (error != nullptr) *error = QStringLiteral("too many files of that name");
    return {};
}

PdfOutcome PrintToPdf(const QString& folder, const QString& stem,
                      const std::function<bool(QPrinter&)>& print) {
    PdfOutcome outcome;
    std::error_code error;
    // An existing folder is no error here; only a failure to make a missing one ends the job.
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(folder).toStdString()), error);
    if (error) {
        outcome.Error = QString::fromStdString(error.message());
        return outcome;
    }
    // QPrinter gives no reason when it cannot open its file; making the file here first does.
    outcome.Path = NewPdfFile(folder, stem, QDateTime::currentDateTime(), &outcome.Error);
    if (outcome.Path.isEmpty()) return outcome;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(outcome.Path);
    if (!print(printer)) {
        // Takes away the claimed file, but Path stays set so that the caller can name it in its
        // message.
        QFile::remove(outcome.Path);
        outcome.Error = QStringLiteral("the printer could not start the document");
        return outcome;
    }
    outcome.Ok = true;
    return outcome;
}

} // namespace kestrava
