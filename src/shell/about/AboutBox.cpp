/*
 * Builds the dialog on a grid whose sizes are given in twips and turned to pixels by Px.
 * ShowAboutBox runs it on the stack and then reactivates the window it was opened from.
 */
#include "shell/about/AboutBox.h"

#include "shell/about/Artwork.h"

#include <QColor>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace kestrava {
namespace {

// Twips to pixels at 15 to the pixel, rounded to nearest for sizes of zero and up: 1272 gives 85
// and 612 gives 41.
constexpr int Px(int twips) { return (twips + 7) / 15; }

QLabel* BlueLabel(QWidget* parent, const char* name, const char* text, int pointSize) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromUtf8(name));
    QFont font = label->font();
    // A size of 0 keeps the dialog's default font size.
    if (pointSize > 0) font.setPointSize(pointSize);
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    label->setPalette(palette);
    return label;
}

} // namespace

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About Kestrava"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Logo"));
    picture->setPixmap(LogoPixmap(QSize(Px(1272), Px(612)), devicePixelRatioF()));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* grid = new QGridLayout(this);
    grid->addWidget(picture, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(BlueLabel(this, "Label1", "Kestrava", 24), 1, 0, Qt::AlignLeft | Qt::AlignBottom);
    grid->addWidget(BlueLabel(this, "Label5", "Professional", 0), 1, 1, Qt::AlignLeft | Qt::AlignBottom);
    grid->addWidget(BlueLabel(this, "Label4", "for Windows (v2.0)", 0), 2, 0, Qt::AlignLeft | Qt::AlignTop);
    // The empty row 3 takes all spare height, which holds the OK button at the bottom.
    grid->setRowStretch(3, 1);
    grid->addWidget(ok, 4, 1, Qt::AlignRight | Qt::AlignBottom);
    // At least 315 by 174 pixels, and larger when the fonts need more room.
    setFixedSize(grid->sizeHint().expandedTo(QSize(Px(4728), Px(2604))));
}

void ShowAboutBox(QWidget* parent) {
    {
        // The inner scope destroys the box before the main window is activated.
        AboutBox box(parent);
        box.exec();
    }
    if (parent != nullptr) {
        // The parent may be a child widget; activation needs its top-level window.
        QWidget* main = parent->window();
        main->activateWindow();
        main->setFocus(Qt::ActiveWindowFocusReason);
    }
}

} // namespace kestrava
