/*
 * Hands a beep request straight to Qt's static application call.
 */
#include "platform/qt/ui/QtSound.h"

#include <QApplication>

namespace kestrava {

void QtSound::Beep() { QApplication::beep(); }

} // namespace kestrava
