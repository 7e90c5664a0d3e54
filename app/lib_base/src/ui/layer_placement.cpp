/*
 * Watches the layer's parent to copy its size and, with AboveSiblings, the sibling widgets as
 * well, to put the layer back on top. It is a child of the layer and is destroyed with it.
 */
#include "layer_placement.h"

#include <QChildEvent>
#include <QEvent>

namespace iw::ui {

LayerPlacement::LayerPlacement(QWidget* layer, Stacking stacking) : QObject(layer), layer_(layer), stacking_(stacking) {
    // The layer must already have its parent here, since the filter is installed on that parent.
    QWidget* parent = layer->parentWidget();
    layer_->setGeometry(parent->rect());
    parent->installEventFilter(this);
    if (stacking_ == Stacking::AboveSiblings) {
        for (QObject* child : parent->children()) watchSibling(child);
        layer_->raise();
    }
}

void LayerPlacement::watchSibling(QObject* child) {
    // Watching the layer itself would make its own raise() come back as a reason to raise it
    // again.
    if (child != layer_ && child->isWidgetType()) child->installEventFilter(this);
}

bool LayerPlacement::eventFilter(QObject* watched, QEvent* event) {
    if (watched == layer_->parentWidget()) {
        if (event->type() == QEvent::Resize) {
            layer_->setGeometry(layer_->parentWidget()->rect());
            emit resized();
        } else if (event->type() == QEvent::ChildAdded && stacking_ == Stacking::AboveSiblings) {
            watchSibling(static_cast<QChildEvent*>(event)->child());
            layer_->raise();
        }
    } else if (event->type() == QEvent::ZOrderChange) {
        layer_->raise();
    }
    return false;
}

}  // namespace iw::ui
