#pragma once
// The outermost float layer and its service. The layer keeps its place around the window's
// content but shows nothing, and dismissing its float widget does nothing; the pages that
// finish with dismissFloatWidget() rely only on the call being there.

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

namespace iw::ui {

class SimpleEasyToastOverlay;

class SimpleEasyFloat {
public:
    static SimpleEasyFloat& instance();

    void setEntry(SimpleEasyToastOverlay* entry);
    SimpleEasyToastOverlay* entry() const;
    QCoro::Task<> dismissFloatWidget();

private:
    SimpleEasyFloat() = default;
    QPointer<SimpleEasyToastOverlay> entry_;
};

// A hidden child of the window that registers itself with SimpleEasyFloat.
class SimpleEasyToastOverlay : public QWidget {
    Q_OBJECT
public:
    explicit SimpleEasyToastOverlay(QWidget* window);
};

}  // namespace iw::ui
