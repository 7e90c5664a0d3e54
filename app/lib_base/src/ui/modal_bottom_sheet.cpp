/*
 * Shows a widget as a sheet at the bottom centre of a window, above a dimmed layer covering the
 * rest. showModalBottomSheet creates the sheet and suspends until an outcome settles. Escape, a
 * press outside the content and closeBottomSheet all go through finish, and finished_ ensures that
 * the result is emitted once, by finish or else by the destructor.
 */
#include "lib_base/ui/modal_bottom_sheet.h"

#include "sheet_outcome.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <qcoro/qcorosignal.h>

namespace iw::ui {

// The parent is the top-level window of the given widget, so the dimmed layer covers all of it
// even when the caller passes a small inner widget.
ModalBottomSheet::ModalBottomSheet(QWidget* parent, QWidget* content) : QWidget(parent->window()), content_(content) {
    setObjectName(QStringLiteral("modalBottomSheet"));
    setFocusPolicy(Qt::StrongFocus);
    content_->setParent(this);
    parentWidget()->installEventFilter(this);
    setGeometry(parentWidget()->rect());
    placeContent();
}

ModalBottomSheet::~ModalBottomSheet() {
    // The window going takes the sheet with it; the caller then gets no result.
    if (!finished_) {
        finished_ = true;
        emit finished({});
    }
}

void ModalBottomSheet::finish(const QVariant& result) {
    if (finished_) return;
    finished_ = true;
    hide();
    emit finished(result);
    // Deletion waits for the event loop, because finish may be running inside an event handler of
    // the sheet or of a widget in it.
    deleteLater();
}

bool ModalBottomSheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        placeContent();
    }
    return QWidget::eventFilter(watched, event);
}

void ModalBottomSheet::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        finish({});
        return;
    }
    QWidget::keyPressEvent(event);
}

void ModalBottomSheet::mousePressEvent(QMouseEvent* event) {
    if (!content_->geometry().contains(event->position().toPoint())) finish({});
}

void ModalBottomSheet::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 138));
}

// Applies the limits in turn, so the later one wins: minimum, maximum, then the sheet's own size.
// Content with a hint of 400 by 900 and no limits of its own becomes 400 by 600 in a 1000 by 600
// window, at x = 300.
void ModalBottomSheet::placeContent() {
    QSize wanted = content_->sizeHint();
    // A widget without a layout may have no valid size hint.
    if (!wanted.isValid()) wanted = content_->minimumSize();
    const QSize sheet = wanted.expandedTo(content_->minimumSize()).boundedTo(content_->maximumSize()).boundedTo(size());
    content_->setGeometry((width() - sheet.width()) / 2, height() - sheet.height(), sheet.width(), sheet.height());
}

QCoro::Task<QVariant> showModalBottomSheet(QWidget* parent, QWidget* content) {
    auto* sheet = new ModalBottomSheet(parent, content);
    sheet->show();
    sheet->raise();
    sheet->setFocus();
    SheetOutcome outcome(sheet);
    co_return co_await qCoro(&outcome, &SheetOutcome::settled);
}

// Walks up from the given widget, so content at any depth can close its sheet without holding a
// pointer to it. Outside a sheet the call does nothing.
void closeBottomSheet(QWidget* insideSheet, const QVariant& result) {
    for (QWidget* widget = insideSheet; widget; widget = widget->parentWidget()) {
        if (auto* sheet = qobject_cast<ModalBottomSheet*>(widget)) {
            sheet->finish(result);
            return;
        }
    }
}

}  // namespace iw::ui
