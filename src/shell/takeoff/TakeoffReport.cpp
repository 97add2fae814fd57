/*
 * Prints a session's takeoff as a paged document: heading, figures table, totals and uncertainty
 * lines, then a plan page for each sheet that has points or labels. PrintReport passes
 * PrintReportTo to PrintDocument as the work to do on a printer. Text goes through Writer, which
 * keeps the height reached on the page and starts new pages, while PrintPlanPage draws straight
 * onto the same painter. Painter and printer are shared throughout, so the painter must be begun
 * and its font set before Writer measures anything.
 */
#include "shell/takeoff/TakeoffReport.h"

#include "core/items/ItemTotals.h"

#include "core/uncertainty/FigurePrecision.h"

#include "core/figures/Cutouts.h"
#include "core/figures/FigureLetters.h"
#include "core/geometry/FigurePieces.h"
#include "core/figures/FigureTable.h"
#include "core/session/Session.h"
#include "core/sheets/SheetTotals.h"
#include "platform/Numbers.h"
#include "shell/print/DrawingPrint.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace kestrava {

namespace {

// The figures table of the report leaves out the columns that only the list and the CSV need.
// The plus-minus of each figure follows the table on lines of its own, where it has room.
bool Printed(const std::string& key) {
    return key != "time" && key != "units" && key != "length_uncertainty" && key != "area_uncertainty";
}

// `atMost` must be above zero for the logarithm. For 137 the power is 100; 500 and 200 are too
// long, so the bar is 100. For 7.3 the power is 1 and the bar is 5.
double RoundBarLength(double atMost) {
    // 1, 2 or 5 times a power of ten, not above `atMost`.
    const double p = std::pow(10.0, std::floor(std::log10(atMost)));
    for (double m : {5.0, 2.0, 1.0})
        if (m * p <= atMost) return m * p;
    // Reached when rounding in the logarithm puts the power itself just above `atMost`.
    return p;
}

// Lays text down the page from `y_`, in printer pixels. Line and Row ask Room for space before
// drawing and then move `y_` on by one line; both return false when a new page could not be
// started.
class Writer {
public:
    // The metrics are taken for the printer, not the screen, so that widths and heights come in
    // the same pixels as the page size.
    Writer(QPainter& painter, QPrinter& printer)
        : painter_(painter), printer_(printer), metrics_(painter.font(), &printer),
          area_(0, 0, printer.width(), printer.height()) {}

    bool Line(const QString& text, bool bold = false) {
        if (!Room()) return false;
        QFont font = painter_.font();
        font.setBold(bold);
        painter_.setFont(font);
        painter_.drawText(QRectF(0, y_, area_.width(), metrics_.height()), Qt::AlignLeft | Qt::TextSingleLine, text);
        // The painter goes back to plain text, which is what `metrics_` measures and what
        // ScaleFont starts from.
        font.setBold(false);
        painter_.setFont(font);
        y_ += metrics_.lineSpacing();
        return true;
    }
    // `widths` needs an entry for each cell; a cell starts where the widths before it end.
    bool Row(const std::vector<QString>& cells, const std::vector<qreal>& widths, bool bold = false) {
        if (!Room()) return false;
        QFont font = painter_.font();
        font.setBold(bold);
        painter_.setFont(font);
        qreal x = 0;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            painter_.drawText(QRectF(x, y_, widths[i], metrics_.height()), Qt::AlignLeft | Qt::TextSingleLine,
                              cells[i]);
            x += widths[i];
        }
        font.setBold(false);
        painter_.setFont(font);
        y_ += metrics_.lineSpacing();
        return true;
    }
    // Needs no check for room: the next Line or Row makes it.
    void Gap() { y_ += metrics_.lineSpacing() / 2; }
    qreal Width(const QString& text) const { return metrics_.horizontalAdvance(text); }
    qreal PageWidth() const { return area_.width(); }
    // Smaller (or back to the size it was) text, so that a wide table stays on the page.
    void ScaleFont(qreal factor) {
        // The factor applies to the present size, so a call with f is undone by one with 1 / f.
        // The metrics must follow the font, or line heights and Width would still be those of the
        // old size.
        QFont font = painter_.font();
        font.setPointSizeF(font.pointSizeF() * factor);
        painter_.setFont(font);
        metrics_ = QFontMetricsF(font, &printer_);
    }

private:
    bool Room() {
        // With `y_` at 0 the line is printed even if it is taller than the page; otherwise a new
        // page would not help and a blank one would come out.
        if (y_ > 0 && y_ + metrics_.height() > area_.height()) {
            if (!printer_.newPage()) return false;
            y_ = 0;
        }
        return true;
    }

    QPainter& painter_;
    QPrinter& printer_;
    QFontMetricsF metrics_;
    QRectF area_;
    qreal y_ = 0;
};

// One sheet's plan as the report prints it.
struct PlanSheet {
    std::string Name; // empty for the plan of a job without drawings
    // Points and labels are borrowed from the session or the sheet, so neither may change while
    // the page is printed.
    const std::vector<PointList::Point>& Points;
    const std::vector<LabelStore::Label>& Labels;
    double Scale; // 1:N the sheet is measured at
    // Null for a tablet area; the drawing is printed only when both this and Source are set.
    const DrawingState* Drawing = nullptr;
    std::shared_ptr<const DrawingSource> Source;
    int SheetId = 0; // whose figures take their items' colours on the page
};

QColor ToQColor(Rgb c, int alpha = 255) { return QColor(c.R, c.G, c.B, alpha); }

// The figures of the page that have an item, with their item; those without keep the black lines alone.
std::vector<std::pair<const Figure*, const Item*>> ItemFiguresOf(const Session& session, int sheetId) {
    // The pairs point into the session's own lists and hold only while its figures and items stay
    // unchanged.
    std::vector<std::pair<const Figure*, const Item*>> found;
    const bool oneSheet = session.Sheets().Sheets().size() == 1;
    for (const Figure& f : session.Figures().Figures()) {
        // A figure with sheet 0 names no sheet; it is taken for this page only when the job has a
        // single sheet, where there is no doubt.
        if (f.Item == 0 || !(f.Sheet == sheetId || (f.Sheet == 0 && oneSheet))) continue;
        if (const Item* item = session.Items().ById(f.Item)) found.push_back({&f, item});
    }
    return found;
}

// Works in three measures: tablet counts, mm on the tablet (counts divided by the resolution) and
// printer pixels. It finds the extent, picks a reduction that fits the page, then draws from back
// to front: drawing, fills, black lines, coloured lines, markers, letters and labels, with the
// scale bar and legend below.
bool PrintPlanPage(Session& session, QPainter& painter, QPrinter& printer, const PlanSheet& plan) {
    const auto& points = plan.Points;
    const auto& labels = plan.Labels;
    const double r = session.Digitiser().Resolution;
    // Counts become mm by dividing by the resolution, so without a positive one nothing can be
    // placed. Written this way round, the test also stops a NaN.
    if (!(r > 0)) return true;
    // The extent of the figures and labels on the tablet, in mm; with its drawing the whole sheet too,
    // so that the page is the drawing marked up.
    double left = std::numeric_limits<double>::max(), bottom = left;
    double right = std::numeric_limits<double>::lowest(), top = right;
    auto take = [&](double x, double y) {
        left = std::min(left, x / r), right = std::max(right, x / r);
        bottom = std::min(bottom, y / r), top = std::max(top, y / r);
    };
    for (const auto& p : points) take(p.X, p.Y);
    for (const auto& l : labels) take(l.X, l.Y);
    // With nothing taken the extent still holds its extreme starting values, so it must not be
    // used.
    if (points.empty() && labels.empty()) return true;
    const bool underlay = plan.Drawing && plan.Source;
    // All four corners are taken, since on a drawing that lies turned on the tablet any of them
    // can be the outermost.
    if (underlay)
        for (const auto& [u, v] : {std::pair{0.0, 0.0}, {plan.Drawing->WidthMm, 0.0}, {0.0, plan.Drawing->HeightMm},
                                   {plan.Drawing->WidthMm, plan.Drawing->HeightMm}}) {
            const FitPoint c = plan.Drawing->PaperToCounts.Apply({u, v});
            take(c.X, c.Y);
        }
    // Resolution is in dots per inch: 600 dpi gives about 23.6 pixels per mm.
    const double pxPerMm = printer.resolution() / 25.4;
    const double pageW = printer.width() / pxPerMm, pageH = printer.height() / pxPerMm;
    const double barRoom = 20; // mm below the plan for the scale bar and its caption
    const double reduction = PlanReduction(right - left, top - bottom, pageW, pageH - barRoom);
    // A sheet at 1:50 printed at half size reads as 1:100; the scale bar and the caption use this
    // figure.
    const double scale = plan.Scale * reduction;
    // At 10 counts per mm, with the left edge at 100 mm and a reduction of 2, 2000 counts are 200
    // mm on the tablet, 100 mm from the edge and 50 mm on paper.
    auto X = [&](double counts) { return (counts / r - left) / reduction * pxPerMm; };
    // Turned over, because the tablet's y grows upwards and the page's downwards; the top of the
    // extent lands at 0.
    auto Y = [&](double counts) { return (top - counts / r) / reduction * pxPerMm; };

    if (underlay) {
        // The extent is in mm and X and Y take counts, hence the factor `r`.
        const QRectF area(QPointF(X(left * r), Y(top * r)), QPointF(X(right * r), Y(bottom * r)));
        PrintDrawing(painter, [&](double x, double y) { return QPointF(X(x), Y(y)); }, area.normalized(), *plan.Source,
                     plan.Drawing->PaperToCounts);
    }
    painter.setPen(QPen(Qt::black, 0.3 * pxPerMm));
    // Figures of an item: a light fill of an area under the lines, and the lines in its colour over them.
    const auto itemFigures = ItemFiguresOf(session, plan.SheetId);
    // No pen, so that the fill has no edge of its own; the lines come later. The polygon is closed
    // by drawPolygon itself.
    painter.setPen(Qt::NoPen);
    for (const auto& [figure, item] : itemFigures) {
        if (item->Kind != ItemKind::Area || figure->Kind != FigureKind::Outline) continue;
        QPolygonF outline;
        for (const TabletPoint& p : figure->Points) outline << QPointF(X(p.X), Y(p.Y));
        // Alpha 64 of 255 is about a quarter opaque, which lets the drawing beneath show through.
        painter.setBrush(ToQColor(item->Colour, 64));
        painter.drawPolygon(outline);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 0.3 * pxPerMm));
    // Draws the lines of the whole plan, with or without an item, so figures without one stay
    // black. The coloured lines that follow have the same width and cover these.
    ForEachPiece(points, 0, points.size(), [&](double x1, double y1, double x2, double y2) {
        painter.drawLine(QPointF(X(x1), Y(y1)), QPointF(X(x2), Y(y2)));
    });
    for (const auto& [figure, item] : itemFigures) {
        // A count's markers are joined to nothing; they take the colour below.
        if (figure->Kind == FigureKind::Count) continue;
        painter.setPen(QPen(ToQColor(item->Colour), 0.3 * pxPerMm));
        for (std::size_t i = 1; i < figure->Points.size(); ++i)
            painter.drawLine(QPointF(X(figure->Points[i - 1].X), Y(figure->Points[i - 1].Y)),
                             QPointF(X(figure->Points[i].X), Y(figure->Points[i].Y)));
    }
    painter.setPen(QPen(Qt::black, 0.3 * pxPerMm));
    // A count's markers: crosses 2 mm across on paper, numbered.
    const double h = 1.0 * pxPerMm;
    // The number starts at the upper right tip of the cross.
    const auto marker = [&](const TabletPoint& p, int number) {
        const QPointF at(X(p.X), Y(p.Y));
        painter.drawLine(at + QPointF(-h, -h), at + QPointF(h, h));
        painter.drawLine(at + QPointF(-h, h), at + QPointF(h, -h));
        painter.drawText(at + QPointF(h, -h), QString::number(number));
    };
    for (const auto& p : points)
        if (p.Marker != 0) marker({p.X, p.Y}, p.Marker);
    // A count item's markers over the black ones, in its colour.
    for (const auto& [figure, item] : itemFigures) {
        if (figure->Kind != FigureKind::Count) continue;
        painter.setPen(QPen(ToQColor(item->Colour), 0.3 * pxPerMm));
        // Numbered from the place in the figure's own list, starting at 1, whereas the black
        // markers carry the number stored with the point. The two overprint cleanly only while
        // both count alike.
        for (std::size_t i = 0; i < figure->Points.size(); ++i) marker(figure->Points[i], static_cast<int>(i) + 1);
    }
    painter.setPen(QPen(Qt::black, 0.3 * pxPerMm));
    // The name is written once for a figure, at its end point; points without a letter get none.
    for (const auto& p : points)
        if (p.End && p.Letter != 0)
            painter.drawText(QPointF(X(p.X), Y(p.Y)), QString::fromStdString(FigureName(p.Letter)));
    painter.setPen(Qt::blue);
    for (const auto& l : labels) painter.drawText(QPointF(X(l.X), Y(l.Y)), QString::fromStdString(l.Text));

    // The scale bar: a round length in the units in force, some 60 mm long on paper at most.
    const double unitsPerMm = scale / 1000 * session.Cal().UnitsPerMetre();
    const double barUnits = RoundBarLength(60 * unitsPerMm);
    const double barMm = barUnits / unitsPerMm;
    // The bar lies 8 mm below the plan, its caption 6 mm further down and the legend 11 mm below
    // the bar: 19 mm in all, inside the 20 mm of `barRoom`. Moving one of them means checking that
    // room again.
    const double y0 = (top - bottom) / reduction * pxPerMm + 8 * pxPerMm;
    painter.setPen(QPen(Qt::black, 0.5 * pxPerMm));
    painter.drawLine(QPointF(0, y0), QPointF(barMm * pxPerMm, y0));
    for (double t : {0.0, 0.5, 1.0})
        painter.drawLine(QPointF(t * barMm * pxPerMm, y0 - 1.5 * pxPerMm), QPointF(t * barMm * pxPerMm, y0 + 1.5 * pxPerMm));
    const QString caption = QStringLiteral("0 - %1 %2    Plan at 1:%3")
                                .arg(QString::fromStdString(numbers::General(barUnits)),
                                     QString::fromStdString(session.Model().Text("TxtUnits")),
                                     QString::fromStdString(numbers::General(scale)));
    painter.drawText(QPointF(0, y0 + 6 * pxPerMm),
                     plan.Name.empty() ? caption : QString::fromStdString(plan.Name) + QStringLiteral("    ") + caption);
    // The legend: each item drawn on the page, its colour beside its name, along the line below.
    std::vector<const Item*> shown;
    // An item with several figures is listed once, at its first figure; the same item always has
    // the same address here, so comparing pointers is enough.
    for (const auto& [figure, item] : itemFigures)
        if (std::find(shown.begin(), shown.end(), item) == shown.end()) shown.push_back(item);
    qreal x = 0;
    const qreal y1 = y0 + 11 * pxPerMm, box = 3 * pxPerMm;
    for (const Item* item : shown) {
        painter.fillRect(QRectF(x, y1 - box, box, box), ToQColor(item->Colour));
        const QString name = QString::fromStdString(item->Name);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(x + box * 1.5, y1), name);
        // The name begins one and a half boxes in, so a step of three boxes plus its width leaves
        // 4.5 mm before the next colour.
        x += box * 3 + painter.fontMetrics().horizontalAdvance(name);
    }
    return true;
}

} // namespace

// Tries 1, 2, 2.5, 4, 5, 10, 20, 25 and so on and returns the first at which both sides fit, so a
// small plan is never enlarged. An extent of 841 x 594 mm on a page of 190 x 250 mm is still 210
// mm wide at 4 and fits at 5.
double PlanReduction(double extentWidthMm, double extentHeightMm, double pageWidthMm, double pageHeightMm) {
    for (double power = 1; power < 1e9; power *= 10)
        for (double m : {1.0, 2.0, 2.5, 4.0, 5.0}) {
            const double d = m * power;
            if (extentWidthMm / d <= pageWidthMm && extentHeightMm / d <= pageHeightMm) return d;
        }
    // The end of the series, returned without a check that the extent fits.
    return 1e9;
}

// The title must stay first: PrintReportTo prints the first line bold. The time comes in as text,
// so the result depends only on the session and the arguments.
std::vector<std::string> ReportHeading(const Session& session, const std::string& jobName, const std::string& when) {
    const Session& s = session;
    return {"Takeoff Report",
            "Job: " + jobName,
            "Printed: " + when,
            "Scale: " + s.Model().Text("TxtScale"),
            "Units: " + s.Model().Text("TxtUnits")};
}

std::vector<std::string> ReportTotals(const Session& session) {
    const TableUnits u = session.FigureUnits();
    const Measurement& acc = session.Measurements().Accumulated();
    // The derived figure has its words from `u.Derived` in front and no unit behind, and two
    // decimals where the others have one.
    return {"Accumulated length: " + numbers::Fixed1(acc.Length) + " " + u.Length,
            "Accumulated area: " + numbers::Fixed1(acc.Area) + " " + u.Area,
            "Accumulated volume: " + numbers::Fixed1(acc.Volume) + " " + u.Volume,
            "Accumulated " + u.Derived + ": " + numbers::Fixed2(acc.Derived),
            "Cut and fill total: " + numbers::Fixed1(session.Earthworks().Total()) + " " + u.Volume};
}

std::vector<std::string> ReportSheetTotals(const Session& session) {
    // No sheet names means no totals by sheet; the caller then leaves out the heading too.
    if (session.FigureSheetNames().empty()) return {};
    const TableUnits u = session.FigureUnits();
    const SheetTotals totals = TotalsBySheet(session.Sheets(), session.Figures().Figures(), u);
    auto line = [&](const std::string& name, const SheetTotal& t) {
        return name + ": " + std::to_string(t.Figures) + (t.Figures == 1 ? " figure" : " figures") + ", length " +
               ShownTotal(t.Length) + " " + u.Length + ", area " + ShownTotal(t.Area) + " " + u.Area;
    };
    std::vector<std::string> lines;
    // Index is the sheet's place in the session's list, from which its name is taken.
    for (const SheetTotal& t : totals.Sheets)
        lines.push_back(line(SheetName(session.Sheets().Sheets()[static_cast<std::size_t>(t.Index)]) +
                                 (t.Missing ? " (missing)" : ""),
                             t));
    lines.push_back(line("Job", totals.Job));
    return lines;
}

// Returns false when the painter cannot begin or end, or when a plan page cannot be started.
bool PrintReportTo(Session& session, const QString& jobName, QPrinter& printer, const SheetDrawing& sourceOf) {
    // Set before the painter begins and before Writer reads the page's width and height.
    printer.setPageOrientation(QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // Without ligatures the PDF's text is the text itself ("ff", not one glyph), so it can be searched.
    QFont font = painter.font();
    font.setStyleStrategy(QFont::PreferNoShaping);
    painter.setFont(font);
    // Created only now, because it takes its metrics from the painter's font as it stands.
    Writer w(painter, printer);
    const std::string when = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")).toStdString();
    bool first = true;
    for (const std::string& line : ReportHeading(session, jobName.toStdString(), when)) {
        w.Line(QString::fromStdString(line), first);
        first = false;
    }
    w.Gap();

    const TableUnits units = session.FigureUnits();
    const FigureSheets sheets = session.FigureSheetNames();
    const bool deductions = AnyCutouts(session.Figures().Figures());
    const bool counts = AnyCounts(session.Figures().Figures());
    const FigureItems items = session.FigureItemNames();
    // FigureColumns and FigureRow get the same units, sheets, items and flags, so that cell i
    // belongs to column i. The same Printed test on both sides then keeps header and rows equally
    // long, which the width loop relies on.
    const auto columns = FigureColumns(units, sheets, items, deductions, counts);
    std::vector<QString> header;
    std::vector<std::vector<QString>> rows;
    for (const auto& c : columns)
        if (Printed(c.Key)) header.push_back(QString::fromStdString(ShownTitle(c)));
    for (const Figure& f : session.Figures().Figures()) {
        const auto cells = FigureRow(f, units, sheets, items, deductions, counts);
        std::vector<QString> row;
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (Printed(columns[i].Key)) row.push_back(QString::fromStdString(ShownCell(cells[i])));
        rows.push_back(row);
    }
    std::vector<qreal> widths;
    for (std::size_t i = 0; i < header.size(); ++i) {
        qreal width = w.Width(header[i]);
        for (const auto& row : rows) width = std::max(width, w.Width(row[i]));
        // Bold headings are a little wider than the plain text they were measured as.
        widths.push_back(width * 1.1 + w.Width(QStringLiteral("   ")));
    }
    const qreal total = std::accumulate(widths.begin(), widths.end(), qreal(0));
    // Only ever shrinks: columns adding up to 5000 pixels on a page of 4000 give 0.8, applied to
    // font and widths alike.
    const qreal fit = total > w.PageWidth() ? w.PageWidth() / total : 1;
    w.ScaleFont(fit);
    for (qreal& width : widths) width *= fit;
    w.Row(header, widths, true);
    for (const auto& row : rows) w.Row(row, widths);
    // Back to the normal size, or the text after the table would stay small.
    w.ScaleFont(1 / fit);
    if (rows.empty()) w.Line(QStringLiteral("No figures."));
    w.Gap();
    for (const std::string& line : ReportTotals(session)) w.Line(QString::fromStdString(line));
    if (const auto bySheet = ReportSheetTotals(session); !bySheet.empty()) {
        w.Gap();
        w.Line(QStringLiteral("Totals by sheet:"), true);
        for (const std::string& line : bySheet) w.Line(QString::fromStdString(line));
    }
    if (!session.Items().Items().empty()) {
        w.Gap();
        w.Line(QStringLiteral("Totals by item:"), true);
        // The item table is sized and fitted like the figures table, but with a factor of its own,
        // and prints all its columns.
        const ItemTable totals = ItemTotalsTable(session.Items().Items(), session.Figures().Figures(), units, sheets);
        std::vector<QString> head;
        std::vector<std::vector<QString>> lines;
        for (const auto& c : totals.Columns) head.push_back(QString::fromStdString(ShownTitle(c)));
        for (const auto& cells : totals.Rows) {
            std::vector<QString> line;
            for (const auto& cell : cells) line.push_back(QString::fromStdString(ShownCell(cell)));
            lines.push_back(line);
        }
        std::vector<qreal> itemWidths;
        for (std::size_t i = 0; i < head.size(); ++i) {
            qreal width = w.Width(head[i]);
            for (const auto& line : lines) width = std::max(width, w.Width(line[i]));
            itemWidths.push_back(width * 1.1 + w.Width(QStringLiteral("   ")));
        }
        const qreal itemsTotal = std::accumulate(itemWidths.begin(), itemWidths.end(), qreal(0));
        const qreal itemsFit = itemsTotal > w.PageWidth() ? w.PageWidth() / itemsTotal : 1;
        w.ScaleFont(itemsFit);
        for (qreal& width : itemWidths) width *= itemsFit;
        w.Row(head, itemWidths, true);
        for (const auto& line : lines) w.Row(line, itemWidths);
        w.ScaleFont(1 / itemsFit);
    }
    if (!session.Figures().Figures().empty()) {
        w.Gap();
        w.Line(QString::fromStdString("Uncertainty, " + CoverageWords(session.CoverageFactor()) + ":"), true);
        // One line for each figure, in place of the uncertainty columns that Printed leaves out of
        // the table.
        for (const Figure& f : session.Figures().Figures())
            w.Line(QString::fromStdString(FigureUncertaintyLine(f, units, session.CoverageFactor())));
    }

    // A plan page for each sheet that holds something: the job without drawings has its one plan, a job
    // of drawings a page for each sheet, its drawing in grey under its figures.
    const auto& book = session.Sheets().Sheets();
    // Sheets are named on their pages only when the job has at least one drawing; otherwise the
    // name stays empty and the caption stands alone.
    const bool drawings = std::any_of(book.begin(), book.end(), [](const Sheet& s) { return !s.IsTabletArea(); });
    for (std::size_t i = 0; i < book.size(); ++i) {
        const Sheet& sheet = book[i];
        // The current sheet's points, labels, scale and drawing are read from the session itself,
        // those of the other sheets from their entries in the book.
        const bool shown = static_cast<int>(i) == session.Sheets().CurrentIndex();
        const auto& points = shown ? session.Points().Points() : sheet.Plan;
        const auto& labels = shown ? session.Labels().Labels() : sheet.Labels;
        // Skipped before newPage, so that a sheet without points and labels leaves no blank page.
        if (points.empty() && labels.empty()) continue;
        PlanSheet plan{drawings ? SheetName(sheet) : std::string(), points, labels,
                       shown ? session.Cal().Scale() : sheet.Calibration.Scale.Denominator, nullptr, nullptr,
                       sheet.Id};
        if (!sheet.IsTabletArea()) {
            plan.Drawing = shown ? &session.Drawings().State() : &sheet.Drawing;
            // Without `sourceOf`, or when it gives no source, the figures are printed with no
            // drawing beneath.
            if (sourceOf) plan.Source = sourceOf(sheet);
        }
        // A sheet without a usable scale of its own takes the one in force.
        if (!(plan.Scale > 0)) plan.Scale = session.Cal().Scale();
        if (!printer.newPage()) {
            painter.end();
            return false;
        }
        PrintPlanPage(session, painter, printer, plan);
    }
    return painter.end();
}

QString PrintReport(Session& session, const QString& jobName, QWidget* parent, const PrintDestination& destination,
                    const SheetDrawing& sourceOf) {
    // The lambda holds references to the arguments, so it must have run by the time PrintDocument
    // returns.
    return PrintDocument(session, parent, destination, QStringLiteral("Kestrava-report"),
                         [&](QPrinter& printer) { return PrintReportTo(session, jobName, printer, sourceOf); });
}

} // namespace kestrava
