/*
 * Replaces the system clipboard's contents with the given text, read as UTF-8, after clearing what
 * it held.
 */
#include "platform/qt/ui/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

namespace kestrava {

void QtClipboard::SetText(const std::string& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(QString::fromStdString(text));
}

} // namespace kestrava
