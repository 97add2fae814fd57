#pragma once
#include "shell/print/Printing.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPrinter;
class QWidget;

namespace kestrava {

class DrawingSource;
class Session;
struct Sheet;

// The drawing of a sheet for printing, or null when it cannot be had.
using SheetDrawing = std::function<std::shared_ptr<const DrawingSource>(const Sheet& sheet)>;

// File > Print Report: a heading (job, date and time, scale, units), the figures table, the totals of
// each accumulator and of cut and fill, then the plan on a page of its own, to a stated scale, with a
// scale bar; in a job of drawings a page for each sheet, its drawing in grey under its figures. Sent as
// Print Data is: the default printer, else a PDF file.
QString PrintReport(Session& session, const QString& jobName, QWidget* parent,
                    const PrintDestination& destination = {}, const SheetDrawing& sourceOf = {});
bool PrintReportTo(Session& session, const QString& jobName, QPrinter& printer, const SheetDrawing& sourceOf = {});

// The heading and totals lines of the report, in order.
std::vector<std::string> ReportHeading(const Session& session, const std::string& jobName, const std::string& when);
std::vector<std::string> ReportTotals(const Session& session);
// Each sheet's figures and totals, then the job's; nothing while the job has no drawing.
std::vector<std::string> ReportSheetTotals(const Session& session);

// The printed plan's scale: the drawing's 1:N reduced by the first of 1, 2, 2.5, 4, 5, 10, 20 ... that
// fits `extentMm` (the figures' extent on the tablet) into `pageMm`. Returns that divisor.
double PlanReduction(double extentWidthMm, double extentHeightMm, double pageWidthMm, double pageHeightMm);

} // namespace kestrava
