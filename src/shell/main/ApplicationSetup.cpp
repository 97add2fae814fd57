#include "shell/main/ApplicationSetup.h"

#include "shell/about/Artwork.h"

#include <QApplication>
#include <QString>

namespace kestrava {

void SetUpApplication(const char* version) {
    QApplication::setApplicationName(QStringLiteral("Kestrava"));
    // No display name: on X11 the toolkit would append it to every window's title ("Length — Kestrava").
    QApplication::setApplicationVersion(QString::fromLatin1(version));
    QApplication::setWindowIcon(AppIcon());
    QApplication::setQuitOnLastWindowClosed(false);
}

} // namespace kestrava
