/*
 * Lays out the welcome text, the tick box and the OK button, and on OK writes the answer into the
 * settings record it was given. The dialog holds that record by reference, so the record must
 * outlive it. ShowFirstRunDialog passes the session's own record, which means the choice is in the
 * session's settings as soon as exec returns.
 */
#include "shell/about/FirstRunDialog.h"

#include "core/session/Session.h"
#include "platform/SettingsRecord.h"
#include "shell/about/Artwork.h"

#include <QCheckBox>
#include <QColor>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace kestrava {
namespace {

// Rounds to the nearest pixel at 15 twips each: 924 twips are 61.6 pixels and give 62.
constexpr int Px(int twips) { return (twips + 7) / 15; }

QLabel* TextLabel(QWidget* parent, const char* name, const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setWordWrap(true);
    // A wrapping label can shrink to a narrow column; the minimum of 322 pixels keeps the line
    // length, and with it the height the grid asks for.
    label->setMinimumWidth(Px(4830));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

FirstRunDialog::FirstRunDialog(SettingsRecord& settings, QWidget* parent) : QDialog(parent), settings_(settings) {
    setObjectName(QStringLiteral("DlgInitH"));
    setWindowTitle(QStringLiteral("For New Users"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Logo"));
    picture->setPixmap(LogoPixmap(QSize(Px(1272), Px(612)), devicePixelRatioF()));

    auto* welcome = new QLabel(QStringLiteral("Welcome to Kestrava."), this);
    welcome->setObjectName(QStringLiteral("Label2"));
    QFont font = welcome->font();
    font.setPointSize(12);
    font.setBold(true);
    welcome->setFont(font);
    QPalette palette = welcome->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    welcome->setPalette(palette);

    // Keep the trailing blank of Label1: the texts are the program's own, exactly.
    QLabel* first = TextLabel(this, "Label1",
                              "The first time you use Kestrava you need to tell it how to talk to your digitiser "
                              "or pointing device. ");
    QLabel* how = TextLabel(this, "Label3",
                            "To do this click on 'OK' then select the 'Tablet Configuration...' option under the "
                            "'Settings' pull-down menu. After you have completed the configuration details return "
                            "to the main screen and click on the 'Start' button to start communications between "
                            "your computer and the digitiser.");

    suppress_ = new QCheckBox(QStringLiteral("Don't display this screen again."), this);
    suppress_->setObjectName(QStringLiteral("SupressCheck"));
    suppress_->setChecked(false);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("CmdOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &FirstRunDialog::Ok);

    auto* heading = new QHBoxLayout;
    heading->addWidget(picture, 0, Qt::AlignTop);
    // The gap between logo and welcome text: left edge of the text, less the left margin and the
    // logo's width, 459 twips or 31 pixels.
    heading->addSpacing(Px(1935 - 204 - 1272));
    heading->addWidget(welcome, 0, Qt::AlignTop);
    heading->addStretch(1);

    auto* grid = new QGridLayout(this);
    grid->addLayout(heading, 0, 0, 1, 2);
    grid->addWidget(first, 1, 0);
    grid->addWidget(ok, 1, 1, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(how, 2, 0);
    grid->setRowStretch(3, 1);
    // Spans both columns, so its text does not widen the column of the paragraphs.
    grid->addWidget(suppress_, 4, 0, 1, 2);
    grid->setColumnMinimumWidth(1, Px(924));
    // The size is fixed only after everything is in the grid, because the size hint counts what
    // has been added. The floor is 426 by 281 pixels; larger fonts enlarge the dialog instead of
    // cutting off text.
    setFixedSize(grid->sizeHint().expandedTo(QSize(Px(6396), Px(4212))));
}

// Only the OK button comes here. Closing the dialog with Escape or the title bar leaves
// ShowInitHelp at its former value, even with the box ticked. The record is changed in memory;
// nothing is written to disk at this point.
void FirstRunDialog::Ok() {
    settings_.ShowInitHelp = suppress_->isChecked() ? "NO" : "YES";
    accept();
}

void ShowFirstRunDialog(Session& session, QWidget* parent) {
    {
        FirstRunDialog dialog(session.Settings(), parent);
        dialog.exec();
    }
    // Runs after the inner scope has destroyed the dialog, and goes to the top-level window in
    // case the parent is a child widget.
    if (parent != nullptr) parent->window()->activateWindow();
}

} // namespace kestrava
