/*
 * Wraps one sort button, with the by-page menu when the scope names a document and the by-time
 * menu otherwise. The destructor calls the removers obtained from followSortSettings, so its
 * listeners do not outlive the widget.
 */
#include "knowledge_base/module/source/sort_button_widget.h"

#include <QHBoxLayout>

namespace iw::knowledge_base {

_SortButtonWidget::_SortButtonWidget(SortScope sortScope, QWidget* parent)
    : QWidget(parent), scope(std::move(sortScope)), listeners_(followSortSettings(values_)) {
    button_ = buildSortButton(values_, scope.documentPath ? SortMenuKind::byPage : SortMenuKind::byTime, this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(button_);
}

_SortButtonWidget::~_SortButtonWidget() {
    for (const KeyValueStore::RemoveListener& remove : listeners_) remove();
}

}  // namespace iw::knowledge_base
