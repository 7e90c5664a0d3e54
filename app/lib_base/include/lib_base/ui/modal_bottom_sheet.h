#pragma once
// A modal bottom sheet: a child of the window that covers it with a dim barrier and holds the
// content at its bottom, centred, as wide as the content wants (at most the window). The
// awaiting caller gets what the content closes it with (closeBottomSheet); a tap on the
// barrier, Esc, or the window going give a null result. UI thread only.

#include <QVariant>
#include <QWidget>
#include <qcoro/qcorotask.h>

namespace iw::ui {

class ModalBottomSheet final : public QWidget {
    Q_OBJECT
public:
    // Takes the content over; covers the window of the parent.
    ModalBottomSheet(QWidget* parent, QWidget* content);
    ~ModalBottomSheet() override;

    QWidget* content() const { return content_; }
    // Hands the result to the caller once, then goes.
    void finish(const QVariant& result);

signals:
    void finished(const QVariant& result);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void placeContent();

    QWidget* content_;
    bool finished_ = false;
};

// Shows the content as a sheet over the parent's window and completes with its result.
QCoro::Task<QVariant> showModalBottomSheet(QWidget* parent, QWidget* content);

// Closes the sheet that shows this widget (or one of its ancestors) with the result; nothing
// when no sheet shows it.
void closeBottomSheet(QWidget* insideSheet, const QVariant& result = {});

}  // namespace iw::ui
