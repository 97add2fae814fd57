#pragma once
#include <QString>

namespace kestrava {

// A path as the messages show it: absolute, without "." and ".." steps, so that a drawing kept beside
// its job as "../drawings/x.pdf" reads as the folder it is in.
QString ShownPath(const QString& path);

} // namespace kestrava
