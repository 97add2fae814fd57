/*
 * Lets the user edit a copy of an item and offers the result to a callback that decides whether it
 * is taken. The constructor fills the widgets from the copy; Entered later lays the widgets'
 * contents over that copy again, so whatever has no widget of its own passes through unchanged.
 * The colour is the exception: ChooseColour writes it straight into the copy. TryAccept closes the
 * dialog only when the callback returns an empty string, and otherwise shows the returned text and
 * waits for another try.
 */
#include "shell/items/ItemDialog.h"

#include "shell/items/ItemSwatch.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

namespace kestrava {

namespace {

// The combo box lists the kinds in this order and Entered turns its index back through this array,
// while the constructor selects by the enumerator's own value. The order here must therefore match
// the values of ItemKind.
constexpr ItemKind Kinds[] = {ItemKind::Area, ItemKind::Length, ItemKind::Count};

// "2.4" or "2,4", whatever the locale; empty: no height. Anything else is not a number.
std::optional<double> HeightOf(QString text) {
    text = text.trimmed();
    if (text.isEmpty()) return std::nullopt;
    // A comma counts as a decimal sign, never as a thousands separator: "1,234" gives 1.234.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    std::istringstream in(text.toStdString());
    in.imbue(std::locale::classic());
    double value = 0;
    in >> value;
    // The number must use up the whole text. "2.4 m" reads 2.4 and stops before the unit, and
    // "1,234.5" has become "1.234.5" and stops at the second point; both give NaN. NaN rather than
    // nullopt keeps a typing mistake apart from a height left empty.
    if (in.fail() || !in.eof()) return std::numeric_limits<double>::quiet_NaN();
    return value;
}

QString HeightText(const std::optional<double>& height) {
    if (!height) return {};
    std::ostringstream out;
    // The classic locale writes a decimal point and no digit grouping, which HeightOf can read
    // back.
    out.imbue(std::locale::classic());
    out << *height;
    return QString::fromStdString(out.str());
}

} // namespace

ItemDialog::ItemDialog(const Item& item, const QString& title, Take take, QWidget* parent)
    : QDialog(parent), item_(item), take_(std::move(take)) {
    setObjectName(QStringLiteral("FrmItem"));
    setWindowTitle(title);
    // Only a default: it is called when the colour button is clicked, so a caller may replace it
    // after construction.
    AskColour = [this](Rgb current) -> std::optional<Rgb> {
        const QColor chosen = QColorDialog::getColor(QColor(current.R, current.G, current.B), this,
                                                     QStringLiteral("Item Colour"));
        // The colour dialog returns an invalid colour when it is cancelled.
        if (!chosen.isValid()) return std::nullopt;
        return Rgb{static_cast<std::uint8_t>(chosen.red()), static_cast<std::uint8_t>(chosen.green()),
                   static_cast<std::uint8_t>(chosen.blue())};
    };

    auto* column = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    name_ = new QLineEdit(QString::fromStdString(item.Name), this);
    name_->setObjectName(QStringLiteral("TxtItemName"));
    kind_ = new QComboBox(this);
    kind_->setObjectName(QStringLiteral("CboItemKind"));
    for (ItemKind kind : Kinds) kind_->addItem(QString::fromLatin1(ItemKindName(kind)));
    kind_->setCurrentIndex(static_cast<int>(item.Kind));
    colour_ = new QPushButton(this);
    colour_->setObjectName(QStringLiteral("CmdItemColour"));
    colour_->setAccessibleName(QStringLiteral("Colour"));
    group_ = new QLineEdit(QString::fromStdString(item.Group), this);
    group_->setObjectName(QStringLiteral("TxtItemGroup"));
    group_->setPlaceholderText(QStringLiteral("Floors, Walls ..."));
    height_ = new QLineEdit(HeightText(item.HeightMetres), this);
    height_->setObjectName(QStringLiteral("TxtItemHeight"));
    height_->setPlaceholderText(QStringLiteral("none"));
    edges_ = new QCheckBox(QStringLiteral("Cut-out edges add to the perimeter"), this);
    edges_->setObjectName(QStringLiteral("ChkCutOutEdges"));
    edges_->setChecked(item.CutOutEdgesInPerimeter);
    form->addRow(QStringLiteral("&Name:"), name_);
    form->addRow(QStringLiteral("&Kind:"), kind_);
    form->addRow(QStringLiteral("&Colour:"), colour_);
    form->addRow(QStringLiteral("&Group:"), group_);
    form->addRow(QStringLiteral("&Height (m):"), height_);
    form->addRow(edges_);
    column->addLayout(form);
    refusal_ = new QLabel(this);
    refusal_->setObjectName(QStringLiteral("LblItemRefusal"));
    refusal_->setWordWrap(true);
    refusal_->setStyleSheet(QStringLiteral("color: #b00000"));
    refusal_->hide();
    column->addWidget(refusal_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    column->addWidget(buttons);

    // OK goes to TryAccept and not directly to accept, which would close the dialog before the
    // item had been judged.
    connect(buttons, &QDialogButtonBox::accepted, this, &ItemDialog::TryAccept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(colour_, &QPushButton::clicked, this, &ItemDialog::ChooseColour);
    connect(kind_, &QComboBox::currentIndexChanged, this, &ItemDialog::KindChanged);
    ShowColour();
    // The kind was selected before its signal was connected, so the fields must be enabled or
    // disabled once by hand.
    KindChanged();
}

Item ItemDialog::Entered() const {
    // Starting from the copy keeps the Id and the chosen colour, which no field below supplies.
    Item item = item_;
    item.Name = name_->text().toStdString();
    // A combo box with no selection has index -1, which is read as the first kind.
    item.Kind = Kinds[std::max(0, kind_->currentIndex())];
    item.Group = group_->text().trimmed().toStdString();
    // A height only a length item has: one typed and then left by a change of kind is not kept.
    item.HeightMetres = item.Kind == ItemKind::Length ? HeightOf(height_->text()) : std::nullopt;
    item.CutOutEdgesInPerimeter = item.Kind == ItemKind::Area && edges_->isChecked();
    return item;
}

void ItemDialog::TryAccept() {
    // The callback does the actual adding or changing, so it must run exactly once per OK, before
    // accept.
    const std::string refusal = take_(Entered());
    if (refusal.empty()) {
        accept();
        return;
    }
    refusal_->setText(QString::fromStdString(refusal));
    refusal_->show();
}

// The fields are disabled but not cleared, so a height typed for a length item is there again when
// the user switches the kind away and back.
void ItemDialog::KindChanged() {
    const ItemKind kind = Kinds[std::max(0, kind_->currentIndex())];
    height_->setEnabled(kind == ItemKind::Length);
    edges_->setEnabled(kind == ItemKind::Area);
}

void ItemDialog::ChooseColour() {
    if (const auto chosen = AskColour(item_.Colour)) {
        item_.Colour = *chosen;
        ShowColour();
    }
}

void ItemDialog::ShowColour() {
    colour_->setIcon(ItemSwatch(item_.Colour, QSize(32, 14)));
    colour_->setIconSize(QSize(32, 14));
    // Two hexadecimal digits per channel: 0, 110, 220 reads "#006EDC".
    colour_->setText(QString::asprintf("#%02X%02X%02X", item_.Colour.R, item_.Colour.G, item_.Colour.B));
}

} // namespace kestrava
