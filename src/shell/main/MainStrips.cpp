#include "shell/main/MainStrips.h"

#include "shell/about/Artwork.h"
#include "shell/widgets/KeptFrameBox.h"
#include "shell/widgets/LightWidget.h"
#include "shell/widgets/WholeTextBox.h"
#include "shell/artwork/ArtworkPaint.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace kestrava {

namespace {

// The design's widths are in twips for a font whose average character is about 5 pixels wide; boxes
// grow with today's larger fonts so that "Measuring" and long status texts still fit.
int DesignWidth(const QWidget* widget, int twips) {
    const double fontFactor = std::max(1.0, QFontMetrics(widget->font()).averageCharWidth() / 5.0);
    return static_cast<int>(std::lround(twips / 15.0 * fontFactor));
}

QFrame* RaisedPanel(QWidget* parent, const char* name) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    panel->setAutoFillBackground(true);
    return panel;
}

QLabel* Caption(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// What a box holds. A number too long for its box is shown whole, smaller, never cut to another number.
// The coordinate boxes change their text several times a second while a tablet streams: they keep
// their frame's pixels and repaint only the text.
enum class Holds { Text, Number, TabletNumber };

QLineEdit* Box(QWidget* parent, const char* name, int widthTwips, bool readOnly = true, Holds holds = Holds::Number) {
    QLineEdit* box = nullptr;
    if (holds == Holds::TabletNumber) box = new KeptFrameBox(parent);
    else if (holds == Holds::Number && readOnly) box = new WholeTextBox(parent);
    else box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(readOnly);
    if (auto* whole = qobject_cast<WholeTextBox*>(box)) whole->SetDesignWidth(DesignWidth(box, widthTwips));
    else box->setFixedWidth(DesignWidth(box, widthTwips));
    // A result box never takes the focus: the keys, and the menu shortcuts, stay with the main window.
    if (readOnly) box->setFocusPolicy(Qt::NoFocus);
    return box;
}

// A caption over its box; the box is the caption's buddy.
QVBoxLayout* Pair(QWidget* parent, const char* caption, const char* box, int widthTwips, bool readOnly = true,
                  Holds holds = Holds::Number) {
    auto* column = new QVBoxLayout;
    column->setSpacing(1);
    QLabel* label = Caption(parent, caption);
    QLineEdit* edit = Box(parent, box, widthTwips, readOnly, holds);
    label->setBuddy(edit);
    column->addWidget(label);
    column->addWidget(edit);
    return column;
}

QPushButton* PictureButton(QWidget* parent, const char* name, const QIcon& icon, const QString& accessibleName) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(icon);
    button->setIconSize(QSize(16, 16));
    button->setAccessibleName(accessibleName);
    button->setToolTip(accessibleName);
    button->setFixedSize(DesignWidth(button, 390), 300 / 15 + 4);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

} // namespace

QFrame* BuildResultsStrip(QWidget* parent) {
    QFrame* panel = RaisedPanel(parent, "TopStrip");
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(6, 3, 6, 3);
    row->setSpacing(8);

    auto* accumulators = new QVBoxLayout;
    accumulators->setSpacing(1);
    accumulators->addWidget(Caption(panel, "Label1"));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    buttons->addWidget(PictureButton(panel, "CmdPlus", PlusIcon(), QStringLiteral("Add to accumulators")));
    buttons->addWidget(PictureButton(panel, "CmdMinus", MinusIcon(), QStringLiteral("Subtract from accumulators")));
    accumulators->addLayout(buttons);
    row->addLayout(accumulators);

    row->addLayout(Pair(panel, "LblLength", "TxtLength", 915));
    row->addLayout(Pair(panel, "LblArea", "TxtArea", 915));
    row->addLayout(Pair(panel, "LblVolume", "TxtVolume", 915));
    row->addLayout(Pair(panel, "LblCandF", "TxtCutandFill", 915));
    row->addLayout(Pair(panel, "LblCost", "TxtCost", 915));
    // The current takeoff item, which each new figure takes.
    auto* itemColumn = new QVBoxLayout;
    itemColumn->setSpacing(1);
    QLabel* itemCaption = Caption(panel, "LblItem");
    itemCaption->setText(QStringLiteral("&Item"));
    auto* itemBox = new QComboBox(panel);
    itemBox->setObjectName(QStringLiteral("CboItem"));
    itemBox->setAccessibleName(QStringLiteral("Current item"));
    // It gives way first when the window is narrow, so the window keeps the size it always had.
    itemBox->setMinimumWidth(0);
    itemBox->setMaximumWidth(DesignWidth(itemBox, 1800));
    itemBox->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    itemCaption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The keys stay with the main window, as for the result boxes; a click still opens the list.
    itemBox->setFocusPolicy(Qt::NoFocus);
    itemCaption->setBuddy(itemBox);
    itemColumn->addWidget(itemCaption);
    itemColumn->addWidget(itemBox);
    row->addLayout(itemColumn, 1);
    row->addStretch();

    auto* logo = new QLabel(panel);
    logo->setObjectName(QStringLiteral("Image2"));
    logo->setPixmap(LogoPixmap(StripLogoSize, parent ? parent->devicePixelRatioF() : 1.0));
    logo->setFixedSize(StripLogoSize);
    logo->setAccessibleName(QStringLiteral("Kestrava logo"));
    row->addWidget(logo);

    QLabel* name = Caption(panel, "Label6");
    QFont font = name->font();
    font.setPointSize(24);
    font.setBold(true);
    name->setFont(font);
    row->addWidget(name);
    return panel;
}

QFrame* BuildStatusStrip(QWidget* parent) {
    QFrame* panel = RaisedPanel(parent, "BottomStrip");
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(6, 3, 6, 3);
    row->setSpacing(8);

    row->addLayout(Pair(panel, "LblX", "TxtX", 804, true, Holds::TabletNumber));
    row->addLayout(Pair(panel, "LblY", "TxtY", 804, true, Holds::TabletNumber));
    row->addLayout(Pair(panel, "Label2", "TxtScale", 804));
    row->addLayout(Pair(panel, "Label3", "TxtUnits", 600, true, Holds::Text));
    row->addLayout(Pair(panel, "Label5", "TxtSlope", 600));
    row->addLayout(Pair(panel, "LblDepth", "TxtDepth", 750, false));
    row->addLayout(Pair(panel, "LblRate", "TxtRate", 825));

    // The lights sit right of the "Status" caption, above the status box.
    auto* status = new QVBoxLayout;
    status->setSpacing(1);
    auto* captionRow = new QHBoxLayout;
    captionRow->setSpacing(4);
    QLabel* caption = Caption(panel, "Label4");
    captionRow->addWidget(caption);
    const std::pair<const char*, QString> lights[] = {{"Light1", QStringLiteral("Tablet data light")},
                                                       {"Light2", QStringLiteral("Button held light")}};
    for (const auto& [lightName, description] : lights) {
        auto* light = new LightWidget(panel);
        light->setObjectName(QString::fromLatin1(lightName));
        light->setAccessibleName(description);
        captionRow->addWidget(light, 0, Qt::AlignVCenter);
    }
    captionRow->addStretch();
    QLineEdit* box = Box(panel, "TxtStatus", 1875, true, Holds::Text);
    caption->setBuddy(box);
    status->addLayout(captionRow);
    status->addWidget(box);
    row->addLayout(status);
    // The drawing under the plan, shown while one is open.
    row->addLayout(Pair(panel, "LblDrawing", "TxtDrawing", 2400, true, Holds::Text));
    // The last figure's plus-minus, and the control-point fit while one is in force: they give way
    // first when the window is narrow, so the window keeps the size it always had.
    const std::tuple<const char*, const char*, Holds> extras[] = {{"LblPlusMinus", "TxtPlusMinus", Holds::Number},
                                                                  {"LblFit", "TxtFit", Holds::Text}};
    for (const auto& [caption, name, holds] : extras) {
        QVBoxLayout* pair = Pair(panel, caption, name, 1875, true, holds);
        auto* extra = panel->findChild<QLineEdit*>(QString::fromLatin1(name));
        extra->setMinimumWidth(0);
        extra->setMaximumWidth(DesignWidth(extra, 1875));
        extra->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        panel->findChild<QLabel*>(QString::fromLatin1(caption))->setSizePolicy(QSizePolicy::Ignored,
                                                                              QSizePolicy::Preferred);
        row->addLayout(pair, 1);
    }
    row->addStretch();
    return panel;
}

} // namespace kestrava
