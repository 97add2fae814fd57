/*
 * Turns off Qt's X11 shared memory unless the variable is already set; call before creating
 * QApplication.
 */
#include "shell/WindowSystemSetup.h"

#include <QByteArray>
#include <QtGlobal>

namespace kestrava {

void PrepareWindowSystem() {
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", QByteArrayLiteral("1"));
}

} // namespace kestrava
