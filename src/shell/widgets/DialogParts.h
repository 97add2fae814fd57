#pragma once
#include <QString>

#include <string>

class QLabel;
class QWidget;

namespace kestrava::dialog_parts {

// Twips to device-independent pixels: 15 twips a pixel.
constexpr int Px(int twips) { return (twips + 7) / 15; }

inline QString Q(const std::string& text) { return QString::fromStdString(text); }

// A label with its control name; word-wrapped labels grow downwards with their text.
QLabel* NamedLabel(QWidget* parent, const char* name, const QString& text, bool wordWrap = false);

// Makes `label` the caption of `box`: the box gets the caption as its accessible name. The caption
// is shown literally (an "&" in it is not a mnemonic).
void SetCaption(QLabel* label, QWidget* box, const QString& caption);

} // namespace kestrava::dialog_parts
