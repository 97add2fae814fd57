#pragma once
#include "platform/qt/drawing/DrawingFile.h"

#include <QDialog>

#include <optional>

class QLabel;
class QSpinBox;

namespace kestrava {

// Which page of a PDF file with several: its number, with a small picture of it.
class PageChoiceDialog : public QDialog {
    Q_OBJECT
public:
    PageChoiceDialog(const drawing_file::Probe& probe, const QString& fileName, QWidget* parent = nullptr);
    // 0-based.
    int Page() const;

    // Shows the dialog; the chosen page (0-based), nothing when cancelled.
    static std::optional<int> Ask(const drawing_file::Probe& probe, const QString& fileName, QWidget* parent);

private:
    void ShowPreview();

    const drawing_file::Probe& probe_;
    QSpinBox* page_;
    QLabel* preview_;
};

} // namespace kestrava
