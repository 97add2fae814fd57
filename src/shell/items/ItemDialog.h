#pragma once
#include "core/items/Item.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kestrava {

// New Item... and Edit Item...: name, kind, colour (from the colour dialog only), group, a length
// item's height and an area item's choice for cut-out edges. OK hands the item to `take`; a refusal is
// shown in the dialog, which stays open.
class ItemDialog : public QDialog {
    Q_OBJECT
public:
    using Take = std::function<std::string(const Item& item)>;
    ItemDialog(const Item& item, const QString& title, Take take, QWidget* parent);

    // The colour chosen from the colour dialog (tests answer it); nothing when cancelled.
    std::function<std::optional<Rgb>(Rgb current)> AskColour;

    // The item as the fields give it; a height that is not a number is one ItemRefusal refuses.
    Item Entered() const;
    // OK: the item is taken, or its refusal shown.
    void TryAccept();

    QLineEdit& Name() const { return *name_; }
    QComboBox& Kind() const { return *kind_; }
    QPushButton& Colour() const { return *colour_; }
    QLineEdit& Group() const { return *group_; }
    QLineEdit& Height() const { return *height_; }
    QCheckBox& CutOutEdges() const { return *edges_; }
    QLabel& Refusal() const { return *refusal_; }

private:
    void KindChanged();
    void ChooseColour();
    void ShowColour();

    Item item_;
    Take take_;
    QLineEdit* name_ = nullptr;
    QComboBox* kind_ = nullptr;
    QPushButton* colour_ = nullptr;
    QLineEdit* group_ = nullptr;
    QLineEdit* height_ = nullptr;
    QCheckBox* edges_ = nullptr;
    QLabel* refusal_ = nullptr;
};

} // namespace kestrava
