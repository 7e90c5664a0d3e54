#pragma once
// The toast layer: a child of the window that covers it, stays above every other child (the
// loading overlay included) and shows EasyFloat's toasts in one column at the top centre,
// 16 px after each. Only the toasts take pointer events; the rest of the layer lets them
// through to the widgets below. The shell installs it on the main window, tests on any widget.

#include "lib_base/ui/easy_float.h"

#include <QPointer>
#include <QWidget>

#include <map>

namespace iw::ui {

class EasyToastOverlay : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpacingAfterToast = 16;

    // Registers itself as EasyFloat's entry; toasts requested earlier show on the next turn.
    explicit EasyToastOverlay(QWidget* window);
    ~EasyToastOverlay() override;

    // The toasts' widgets in list order, as the last rebuild placed them.
    QList<QWidget*> toastWidgets() const;

    // Rebuilds on the next turn of the event loop; several requests make one rebuild.
    void scheduleRebuild();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void placeToasts();
    ToastKey keyOf(QObject* widget) const;

    std::map<ToastKey, QPointer<QWidget>> widgets_;
    bool rebuildPending_ = false;
};

}  // namespace iw::ui
