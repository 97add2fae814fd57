#pragma once
#include <QSize>
#include <QUrl>
#include <QWidget>

class QPushButton;
class QTextBrowser;

namespace kestrava {

// The help viewer: one page at a time, its links followed inside the window, with buttons for the
// contents and for going back and forward.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Topic 0, or a number without a page of its own, shows the contents.
    void ShowTopic(int topic);
    QUrl CurrentPage() const;
    QString PageTitle() const;
    QTextBrowser* Browser() const { return browser_; }

private:
    QSize InitialSize() const;

    QTextBrowser* browser_;
    QPushButton* contents_;
    QPushButton* back_;
    QPushButton* forward_;
};

} // namespace kestrava
