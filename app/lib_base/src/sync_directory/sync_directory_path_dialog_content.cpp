/*
 * Stacks a word-wrapped message above an optional path with its action widget. The constructor
 * takes over the action: given an empty path it deletes the widget, so the caller must not use
 * that pointer afterwards.
 */
#include "lib_base/sync_directory/sync_directory_path_views.h"

#include "wrapped_path_view.h"

#include <QLabel>
#include <QVBoxLayout>

namespace iw {

namespace {
constexpr int kPathGap = 8;
}

SyncDirectoryPathDialogContent::SyncDirectoryPathDialogContent(const QString& message, const QString& path,
                                                               QWidget* action, QWidget* parent)
    : QWidget(parent), message_(new QLabel(message)) {
    setMaximumWidth(kMaxWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kPathGap);
    message_->setWordWrap(true);
    column->addWidget(message_);
    // Without a path the constructor ends here and assigns neither path_ nor action_.
    if (path.isEmpty()) {
        delete action;  // shown only beside a path
        return;
    }
    path_ = new detail::WrappedPathView(path, action);
    action_ = action;
    column->addWidget(path_);
}

}  // namespace iw
