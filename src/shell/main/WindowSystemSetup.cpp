#include "shell/main/WindowSystemSetup.h"

#include <QByteArray>
#include <QThreadPool>
#include <QtGlobal>

namespace kestrava {

void PrepareWindowSystem() {
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", QByteArrayLiteral("1"));
    // Qt fills large antialiased shapes (the logo at start) on helper threads of the global pool; they
    // end as soon as the fill is done instead of lingering for half a minute.
    QThreadPool::globalInstance()->setExpiryTimeout(0);
}

} // namespace kestrava
