#pragma once
#include "core/session/Session.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QPrinter;
class QWidget;

namespace kestrava {

class DisplayModel;
class DrawingSource;
class Session;

// Where a print job goes: the default printer when one is set up, else a new PDF file in `PdfFolder`.
struct PrintDestination {
    bool UseDefaultPrinter = true;
    QString PdfFolder; // empty: the user's documents folder
};

// File > Print Screen and File > Print Data. Both go straight to the default printer; with none set up
// the page goes to a PDF file and TxtStatus says where. A PDF that cannot be written is reported in a
// message box with the reason; a real printer's faults are its own to report. Returns the PDF written,
// empty when the job went to a printer or failed.
// With `drawing` (the open drawing's sheet) the page shows it in grey under the figures, over `area`,
// which is asked when not given.
QString PrintScreen(Session& session, QWidget* parent, const PrintDestination& destination = {},
                    const DrawingSource* drawing = nullptr, std::optional<PrintedArea> area = std::nullopt);
QString PrintData(Session& session, QWidget* parent, const PrintDestination& destination = {});

// Any document, sent as Print Screen and Print Data send theirs: the default printer, else a new PDF
// file named after `stem`. Returns the PDF written, empty when the job went to a printer or failed.
QString PrintDocument(Session& session, QWidget* parent, const PrintDestination& destination, const QString& stem,
                      const std::function<bool(QPrinter&)>& print);

// The documents themselves, on any printer. False when the printer could not be opened.
// Print Screen turns the page to landscape; Print Data leaves the orientation alone.
bool PrintScreenTo(Session& session, QPrinter& printer, const DrawingSource* drawing = nullptr,
                   PrintedArea area = PrintedArea::Plan);
bool PrintDataTo(Session& session, QPrinter& printer);

// The lines Print Data prints, in order: the heading and the history of each checked Window item.
std::vector<std::string> PrintDataLines(const DisplayModel& model);

// Creates a new empty file "<stem>-YYYYMMDD-HHMMSS.pdf" in `folder`, or "<stem>-YYYYMMDD-HHMMSS-2.pdf",
// "-3" ... when that name is taken, and returns its path; an existing file is never overwritten.
// Empty with `error` set when no file could be made.
QString NewPdfFile(const QString& folder, const QString& stem, const QDateTime& when, QString* error);

struct PdfOutcome {
    bool Ok = false;
    QString Path;
    QString Error; // why the file could not be written, when not Ok
};
// Creates `folder` when missing and prints into a new PDF file there.
PdfOutcome PrintToPdf(const QString& folder, const QString& stem, const std::function<bool(QPrinter&)>& print);

} // namespace kestrava
