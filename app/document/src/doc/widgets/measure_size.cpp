/*
 * Wraps a child widget and reports the wrapper's size through a callback after each show and
 * resize. The report waits for the next turn of the event loop.
 */
#include "document/doc/widgets/measure_size.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace iw::document {

MeasureSize::MeasureSize(QWidget* child, OnChange onChange, QWidget* parent)
    : QWidget(parent), onChange_(std::move(onChange)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(child);
}

void MeasureSize::rebuild() {
    // The size is read when the timer fires, so two resizes in one turn both report the final
    // size.
    QTimer::singleShot(0, this, [self = QPointer<MeasureSize>(this)] {
        if (self && self->onChange_) self->onChange_(QSizeF(self->size()));
    });
}

void MeasureSize::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    rebuild();
}

void MeasureSize::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    rebuild();
}

}  // namespace iw::document
