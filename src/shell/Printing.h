#pragma once
#include <QDateTime>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QPrinter;
class QWidget;

namespace kestrava {

class DisplayModel;
class Session;

// File > Print Screen and File > Print Data. Both go straight to the default printer; with none set up
// the page goes to a PDF file in the documents folder and TxtStatus says where. A PDF that cannot be
// written is reported in a message box with the reason; a real printer's faults are its own to report.
void PrintScreen(Session& session, QWidget* parent);
void PrintData(Session& session, QWidget* parent);

// The documents themselves, on any printer. False when the printer could not be opened.
// Print Screen turns the page to landscape; Print Data leaves the orientation alone.
bool PrintScreenTo(Session& session, QPrinter& printer);
bool PrintDataTo(Session& session, QPrinter& printer);

// The lines Print Data prints, in order: the heading and the history of each checked Window item.
std::vector<std::string> PrintDataLines(const DisplayModel& model);

// "<stem> YYYY-MM-DD hhmmss.pdf" in `folder`, with " (2)", " (3)" ... added when that file exists.
QString PdfFileName(const QString& folder, const QString& stem, const QDateTime& when);

struct PdfOutcome {
    bool Ok = false;
    QString Path;
    QString Error; // why the file could not be written, when not Ok
};
// Creates `folder` when missing and prints into a new PDF file there.
PdfOutcome PrintToPdf(const QString& folder, const QString& stem, const std::function<bool(QPrinter&)>& print);

} // namespace kestrava
