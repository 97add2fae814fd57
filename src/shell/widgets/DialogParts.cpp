#include "shell/widgets/DialogParts.h"

#include <QLabel>

namespace kestrava::dialog_parts {

QLabel* NamedLabel(QWidget* parent, const char* name, const QString& text, bool wordWrap) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setWordWrap(wordWrap);
    label->setTextFormat(Qt::PlainText);
    return label;
}

void SetCaption(QLabel* label, QWidget* box, const QString& caption) {
    // A label with a buddy reads "&" as a mnemonic marker, so a literal one is doubled.
    QString shown = caption;
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    label->setText(shown);
    label->setBuddy(box);
    box->setAccessibleName(caption);
}

} // namespace kestrava::dialog_parts
