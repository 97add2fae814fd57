#include "shell/main/ModelBinder.h"

#include "shell/widgets/LightWidget.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimerEvent>
#include <QWidget>

#include <algorithm>

namespace kestrava {

namespace {

QColor ToQColor(Rgb c) { return QColor(c.R, c.G, c.B); }

void SetRoleColour(QWidget* widget, QPalette::ColorRole role, Rgb colour) {
    QPalette palette = widget->palette();
    const QColor wanted = ToQColor(colour);
    if (palette.color(QPalette::Active, role) == wanted && palette.isBrushSet(QPalette::Active, role)) return;
    palette.setColor(role, wanted);
    widget->setPalette(palette);
}

QString HistoryText(const std::string& text) {
    // The engine keeps CR LF so that copies match the window; the box wants plain line feeds.
    QString shown = QString::fromStdString(text);
    shown.remove(QLatin1Char('\r'));
    return shown;
}

void ScrollToEnd(QPlainTextEdit* box) {
    box->moveCursor(QTextCursor::End);
    box->ensureCursorVisible();
    if (auto* bar = box->verticalScrollBar()) bar->setValue(bar->maximum());
}

} // namespace

ModelBinder::ModelBinder(DisplayModel& model, QObject* parent) : QObject(parent), model_(model) {
    subscription_ = model_.Subscribe([this](const std::string& name, DisplayModel::Field field) {
        OnChanged(name, field);
    });
}

ModelBinder::~ModelBinder() { model_.Unsubscribe(subscription_); }

QString ModelBinder::PlainCaption(const std::string& caption) {
    const QString text = QString::fromStdString(caption);
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
                plain += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        plain += text[i];
    }
    return plain;
}

bool ModelBinder::KindOf(QObject* object, Kind& kind) {
    if (qobject_cast<QMenu*>(object)) return false; // its menuAction carries the entry
    if (qobject_cast<LightWidget*>(object)) kind = Kind::Light;
    else if (qobject_cast<QLabel*>(object)) kind = Kind::Label;
    else if (qobject_cast<QLineEdit*>(object)) kind = Kind::LineEdit;
    else if (qobject_cast<QPlainTextEdit*>(object)) kind = Kind::HistoryBox;
    else if (qobject_cast<QAbstractButton*>(object)) kind = Kind::Button;
    else if (qobject_cast<QAction*>(object)) kind = Kind::Action;
    else if (auto* widget = qobject_cast<QWidget*>(object); widget && widget->isWindow()) kind = Kind::WindowTitle;
    else return false;
    return true;
}

void ModelBinder::BindTree(QWidget* root) {
    if (!root) return;
    Bind(root);
    for (QObject* child : root->children()) {
        if (auto* action = qobject_cast<QAction*>(child)) {
            Bind(action);
            continue;
        }
        auto* widget = qobject_cast<QWidget*>(child);
        // Other windows (history windows, dialogs) look after themselves; menus are part of this one.
        if (!widget || (widget->isWindow() && !qobject_cast<QMenu*>(widget))) continue;
        BindTree(widget);
    }
}

bool ModelBinder::Bind(QObject* object) {
    if (!object) return false;
    const std::string name = object->objectName().toStdString();
    if (name.empty() || !model_.Has(name)) return false;
    Kind kind;
    if (!KindOf(object, kind)) return false;
    auto& list = bindings_[name];
    const bool known = std::any_of(list.begin(), list.end(), [object](const Binding& b) { return b.Object == object; });
    if (!known) list.push_back({object, kind});
    ApplyAll({object, kind}, name);
    return true;
}

void ModelBinder::Refresh(QObject* object) {
    if (!object) return;
    auto it = bindings_.find(object->objectName().toStdString());
    if (it == bindings_.end()) return;
    for (const auto& b : it->second)
        if (b.Object == object) ApplyAll(b, it->first);
}

void ModelBinder::Refresh(const std::string& name) {
    auto it = bindings_.find(name);
    if (it == bindings_.end()) return;
    for (const auto& b : it->second) ApplyAll(b, name);
}

void ModelBinder::PaceTexts(const std::vector<std::string>& names, int intervalMs) {
    paceMs_ = intervalMs;
    for (const auto& name : names) paced_.try_emplace(name);
}

// A change that comes once the interval is over shows at once: while a tablet streams, that is the
// pass's own change, painted with the pass's plan. The wait is only for the last change of a stream,
// and ends half an interval later, so that a stream's next pass comes first and the loop does not
// wake for the box alone.
bool ModelBinder::HoldBack(const std::string& name) {
    auto it = paced_.find(name);
    if (it == paced_.end()) return false;
    Pace& pace = it->second;
    const qint64 since = pace.Shown.isValid() ? pace.Shown.elapsed() : paceMs_;
    if (since >= paceMs_) {
        pace.Shown.start();
        pace.Wait.stop();
        return false;
    }
    if (!pace.Wait.isActive())
        pace.Wait.start(static_cast<int>(paceMs_ + paceMs_ / 2 - since), Qt::PreciseTimer, this);
    return true;
}

void ModelBinder::timerEvent(QTimerEvent* event) {
    for (auto& [name, pace] : paced_) {
        if (pace.Wait.timerId() != event->timerId()) continue;
        pace.Wait.stop();
        Refresh(name);
        return;
    }
    QObject::timerEvent(event);
}

void ModelBinder::OnChanged(const std::string& name, DisplayModel::Field field) {
    auto it = bindings_.find(name);
    if (it == bindings_.end()) return;
    auto& list = it->second;
    list.erase(std::remove_if(list.begin(), list.end(), [](const Binding& b) { return b.Object.isNull(); }),
               list.end());
    for (const auto& b : list) Apply(b, name, field);
}

void ModelBinder::ApplyAll(const Binding& binding, const std::string& name) {
    using F = DisplayModel::Field;
    for (F field : {F::Text, F::Colour, F::Visible, F::Enabled, F::Checked}) Apply(binding, name, field);
}

void ModelBinder::Apply(const Binding& binding, const std::string& name, DisplayModel::Field field) {
    using F = DisplayModel::Field;
    QObject* object = binding.Object.data();
    if (!object) return;
    const ControlState& s = model_.Get(name);

    if (binding.K == Kind::Action) {
        auto* action = static_cast<QAction*>(object);
        switch (field) {
        case F::Text:
            if (!action->isSeparator()) action->setText(QString::fromStdString(s.Text));
            break;
        case F::Checked:
            // Qt shows a check mark only on checkable actions; anything ever checked becomes one.
            if (s.Checked) action->setCheckable(true);
            action->setChecked(s.Checked);
            break;
        case F::Enabled: action->setEnabled(s.Enabled); break;
        case F::Visible: action->setVisible(s.Visible); break;
        case F::Colour: break;
        }
        return;
    }

    auto* widget = static_cast<QWidget*>(object);
    if (binding.K == Kind::WindowTitle) {
        // A window's caption shows its ampersands as they are; showing and hiding it is the owner's.
        if (field == F::Text) widget->setWindowTitle(QString::fromStdString(s.Text));
        return;
    }
    if (field == F::Visible) {
        widget->setVisible(s.Visible);
        return;
    }
    if (field == F::Enabled) {
        widget->setEnabled(s.Enabled);
        return;
    }

    switch (binding.K) {
    case Kind::Label: {
        auto* label = static_cast<QLabel*>(widget);
        if (field == F::Text) {
            // With a buddy Qt reads the ampersands as the access key; without one they are shown the
            // way the caption means them.
            const QString plain = PlainCaption(s.Text);
            label->setText(label->buddy() ? QString::fromStdString(s.Text) : plain);
            if (QWidget* buddy = label->buddy()) buddy->setAccessibleName(plain);
        } else if (field == F::Colour) {
            SetRoleColour(label, QPalette::WindowText, s.Colour);
        }
        break;
    }
    case Kind::LineEdit: {
        auto* edit = static_cast<QLineEdit*>(widget);
        if (field == F::Text) {
            if (HoldBack(name)) break;
            const QString text = QString::fromStdString(s.Text);
            if (edit->text() != text) edit->setText(text);
            if (edit->isReadOnly()) {
                // A text longer than its box (a note in the status box, where a page was printed to)
                // shows from its start, and whole when the pointer rests on it.
                edit->setCursorPosition(0);
                const bool cut = edit->fontMetrics().horizontalAdvance(text) > edit->contentsRect().width() - 8;
                edit->setToolTip(cut ? text : QString());
            }
        } else if (field == F::Colour) {
            SetRoleColour(edit, QPalette::Text, s.Colour);
        }
        break;
    }
    case Kind::HistoryBox: {
        auto* box = static_cast<QPlainTextEdit*>(widget);
        if (field == F::Text) {
            const QString text = HistoryText(s.Text);
            if (box->toPlainText() != text) box->setPlainText(text);
            ScrollToEnd(box);
        } else if (field == F::Colour) {
            SetRoleColour(box, QPalette::Text, s.Colour);
        }
        break;
    }
    case Kind::Button:
        if (field == F::Text) static_cast<QAbstractButton*>(widget)->setText(QString::fromStdString(s.Text));
        break;
    case Kind::Light:
        if (field == F::Colour) static_cast<LightWidget*>(widget)->SetColour(ToQColor(s.Colour));
        break;
    default: break;
    }
}

} // namespace kestrava
