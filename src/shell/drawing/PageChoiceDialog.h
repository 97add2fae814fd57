#pragma once
#include "platform/qt/drawing/DrawingFile.h"

#include <QDialog>

#include <vector>

class QLabel;
class QListWidget;

namespace kestrava {

// Which pages of a PDF file with several: one or more of the list, with a small picture of the page
// chosen last. Each page chosen becomes a sheet of the job.
class PageChoiceDialog : public QDialog {
    Q_OBJECT
public:
    PageChoiceDialog(const drawing_file::Probe& probe, const QString& fileName, QWidget* parent = nullptr);
    // The pages chosen (0-based) in page order, except that the one chosen last comes last: it is the
    // one shown. Empty when none is chosen.
    std::vector<int> Pages() const;

    // Shows the dialog; the pages chosen as Pages() gives them, none when cancelled.
    static std::vector<int> Ask(const drawing_file::Probe& probe, const QString& fileName, QWidget* parent);

private:
    void ShowPreview();

    const drawing_file::Probe& probe_;
    QListWidget* pages_;
    QLabel* preview_;
};

} // namespace kestrava
