#pragma once
#include "platform/Rgb.h"

#include <QIcon>
#include <QSize>

namespace kestrava {

// A small square of an item's colour with a thin dark edge, so a pale colour still shows.
QIcon ItemSwatch(Rgb colour, QSize size = QSize(14, 14));

} // namespace kestrava
