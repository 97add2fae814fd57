/*
 * Makes relative paths absolute against the current folder, then cleans them.
 */
#include "shell/takeoff/ShownPath.h"

#include <QDir>
#include <QFileInfo>

namespace kestrava {

QString ShownPath(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

} // namespace kestrava
