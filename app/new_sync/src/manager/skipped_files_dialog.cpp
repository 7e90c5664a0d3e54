#include "new_sync/skipped_files_dialog.h"

#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"
#include "lib_base/ui/dialog_presenter.h"
#include "lib_base/ui/message_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace iw::file_sync {
namespace {

constexpr int kRowWidth = ui::MessageDialog::kContentWidth - 16;

// The path below the sync root, split into its folder part and its file name.
std::pair<QString, QString> folderAndName(const QString& path) {
    QString shown = path;
    try {
        shown = removeAbsoluteRootPath(path);
    } catch (const IwError&) {
        // without a sync root the path stays whole
    }
    const qsizetype cut = std::max(shown.lastIndexOf(QLatin1Char('\\')), shown.lastIndexOf(QLatin1Char('/')));
    if (cut < 0) return {QString(), shown};
    return {shown.left(cut), shown.mid(cut + 1)};
}

QWidget* fileRow(const QString& path) {
    auto* row = new QWidget;
    auto* layout = new QVBoxLayout(row);
    layout->setContentsMargins(16, 4, 0, 4);
    layout->setSpacing(2);
    const auto [folder, name] = folderAndName(path);
    auto* nameLabel = new QLabel;
    nameLabel->setText(nameLabel->fontMetrics().elidedText(name, Qt::ElideMiddle, kRowWidth - 16));
    nameLabel->setToolTip(name);
    layout->addWidget(nameLabel);
    if (!folder.isEmpty()) {
        auto* folderLabel = new QLabel;
        folderLabel->setText(folderLabel->fontMetrics().elidedText(folder, Qt::ElideMiddle, kRowWidth - 16));
        QPalette palette = folderLabel->palette();
        palette.setColor(QPalette::WindowText, palette.color(QPalette::Disabled, QPalette::WindowText));
        folderLabel->setPalette(palette);
        layout->addWidget(folderLabel);
    }
    return row;
}

// A header that folds its rows in and out; expanded at first.
QWidget* codeEntry(ErrorCode code, const QStringList& paths) {
    auto* entry = new QWidget;
    auto* layout = new QVBoxLayout(entry);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = new QToolButton;
    header->setText(SyncException(code).toString());
    header->setCheckable(true);
    header->setChecked(true);
    header->setArrowType(Qt::DownArrow);
    header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header->setAutoRaise(true);
    header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    layout->addWidget(header);
    auto* rows = new QWidget;
    auto* rowLayout = new QVBoxLayout(rows);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(0);
    for (const QString& path : paths) rowLayout->addWidget(fileRow(path));
    layout->addWidget(rows);
    QObject::connect(header, &QToolButton::toggled, rows, [header, rows](bool expanded) {
        header->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
        rows->setVisible(expanded);
    });
    return entry;
}

QCoro::Task<> closed(QCoro::Task<std::optional<bool>> dialog) { co_await std::move(dialog); }

}  // namespace

SkippedFiles skippedFilesInOrder(const QMap<ErrorCode, QSet<QString>>& skipFiles) {
    SkippedFiles ordered;
    for (auto it = skipFiles.cbegin(); it != skipFiles.cend(); ++it) {
        QStringList paths = it.value().values();
        paths.sort();
        ordered.emplace_back(it.key(), paths);
    }
    return ordered;
}

QWidget* buildSkippedFilesList(const SkippedFiles& skipped) {
    auto* list = new QWidget;
    list->setFixedWidth(ui::MessageDialog::kContentWidth);
    auto* layout = new QVBoxLayout(list);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (const auto& [code, paths] : skipped) layout->addWidget(codeEntry(code, paths));
    return list;
}

ui::MessageDialog* skippedFilesDialog(const SkippedFiles& skipped) {
    ui::MessageDialogOptions options;
    options.title = tr(QStringLiteral("file_explorer_sync_there_are_has_unsync_files"));
    options.showCancel = false;
    return ui::messageDialog(buildSkippedFilesList(skipped), options);
}

void showSkippedFilesDialog(const SkippedFiles& skipped) {
    QCoro::Task<std::optional<bool>> shown = ui::showDialog(QApplication::activeWindow(), skippedFilesDialog(skipped), ui::Dismissible::Yes);
    startDetached(closed(std::move(shown)));
}

}  // namespace iw::file_sync
