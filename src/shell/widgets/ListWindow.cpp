/*
 * Gives list windows their common behaviour: uniformly set up tables, and a signal whenever the
 * window is shown or hidden. On showing, the derived class's hook runs before the signal, so
 * listeners find a filled list.
 */
#include "shell/widgets/ListWindow.h"

#include <QHeaderView>
#include <QString>
#include <QTableWidget>

namespace kestrava {

// Qt::Tool makes it a window of its own although it has a parent, which still owns and deletes it.
ListWindow::ListWindow(QWidget* mainWindow) : QWidget(mainWindow, Qt::Tool) {}

QTableWidget* ListWindow::MakeTable(QWidget* parent, const QString& name, const QString& accessibleName) {
    auto* table = new QTableWidget(parent);
    table->setObjectName(name);
    if (!accessibleName.isEmpty()) table->setAccessibleName(accessibleName);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

void ListWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Shown();
    emit VisibilityChanged(true);
}

void ListWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    emit VisibilityChanged(false);
}

} // namespace kestrava
