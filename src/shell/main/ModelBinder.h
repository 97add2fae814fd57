#pragma once
#include "platform/DisplayModel.h"

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>

#include <map>
#include <string>
#include <vector>

class QWidget;

namespace kestrava {

// Shows display-model entries on the widgets and actions whose objectName is the entry's name, and
// keeps them up to date field by field. Labels, line edits, history boxes, buttons, lights, menu
// actions and window titles are understood. Nothing flows back: user edits reach the session only
// through the explicit handlers of the window that owns the widget.
class ModelBinder : public QObject {
    Q_OBJECT
public:
    explicit ModelBinder(DisplayModel& model, QObject* parent = nullptr);
    ~ModelBinder() override;
    ModelBinder(const ModelBinder&) = delete;
    ModelBinder& operator=(const ModelBinder&) = delete;

    // Binds `root` and every widget and action below it whose name the model knows, not descending
    // into other windows (menus excepted). A top-level root shows its entry's text as its title.
    void BindTree(QWidget* root);
    // Binds one widget or action; false when its name is not in the model or its kind is not known.
    bool Bind(QObject* object);
    // Shows the model's whole state on `object` again (after Qt changed it on its own, e.g. a
    // checkable action toggled by a click).
    void Refresh(QObject* object);
    // Refreshes everything bound to `name`.
    void Refresh(const std::string& name);
    // The texts of these entries reach their widgets at most once every `intervalMs`, the latest one
    // last. For boxes that change on every pass of a streaming tablet: faster than anyone reads them,
    // and each change costs a text layout and a paint.
    void PaceTexts(const std::vector<std::string>& names, int intervalMs);

    // A caption as a label without a buddy shows it: "&&" is one ampersand, a single "&" is dropped.
    static QString PlainCaption(const std::string& caption);

private:
    enum class Kind { Label, LineEdit, HistoryBox, Button, Light, Action, WindowTitle };
    struct Binding {
        QPointer<QObject> Object;
        Kind K;
    };

    static bool KindOf(QObject* object, Kind& kind);
    void Apply(const Binding& binding, const std::string& name, DisplayModel::Field field);
    void ApplyAll(const Binding& binding, const std::string& name);
    void OnChanged(const std::string& name, DisplayModel::Field field);
    // True when the entry's text must wait for its pace; the wait then shows the latest text.
    bool HoldBack(const std::string& name);

    // A timer of its own for each paced box, so a held-back text costs no timer object.
    struct Pace {
        QElapsedTimer Shown;
        QBasicTimer Wait;
    };
    void timerEvent(QTimerEvent* event) override;

    DisplayModel& model_;
    int subscription_ = 0;
    std::map<std::string, std::vector<Binding>, std::less<>> bindings_;
    std::map<std::string, Pace, std::less<>> paced_;
    int paceMs_ = 0;
};

} // namespace kestrava
