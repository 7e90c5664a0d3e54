#pragma once
// The list of files a sync left alone, as the learn-more link of its notice opens it: one
// expandable entry per error code (expanded at first, titled with the code's error text), each
// row the file name (shortened in the middle when too long) above its folder below the sync root
// in the disabled colour. UI thread only.

#include "new_sync/utils/sync_errors.h"

#include <QMap>
#include <QSet>
#include <QStringList>

#include <utility>
#include <vector>

class QWidget;

namespace iw::ui {
class MessageDialog;
}

namespace iw::file_sync {

// The codes in declaration order, each with its paths sorted.
using SkippedFiles = std::vector<std::pair<ErrorCode, QStringList>>;
SkippedFiles skippedFilesInOrder(const QMap<ErrorCode, QSet<QString>>& skipFiles);

// The list in a scrollable area; the widget is the caller's.
QWidget* buildSkippedFilesList(const SkippedFiles& skipped);
// The dialog titled "file_explorer_sync_there_are_has_unsync_files", without a cancel button.
ui::MessageDialog* skippedFilesDialog(const SkippedFiles& skipped);
// Opens that dialog over the active window; returns at once.
void showSkippedFilesDialog(const SkippedFiles& skipped);

}  // namespace iw::file_sync
