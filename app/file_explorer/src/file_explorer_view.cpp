/*
 * Shows one folder as a flat list under its path, with an extra line naming the files of a pending
 * move or import. The widgets hold no state of their own: render() rebuilds them from the
 * controller, once at the end of the constructor and again whenever currentPathChanged fires.
 */
#include "file_explorer/file_explorer_view.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace iw::file_explorer {

FileExplorerView::FileExplorerView(FileContainerController* controller, QWidget* parent)
    : QWidget(parent), controller_(controller) {
    setObjectName(QStringLiteral("fileExplorerView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    path_ = new QLabel(this);
    path_->setObjectName(QStringLiteral("fileExplorerPath"));
    QFont bold = path_->font();
    bold.setBold(true);
    path_->setFont(bold);
    mode_ = new QLabel(this);
    mode_->setObjectName(QStringLiteral("fileExplorerMoveMode"));
    entries_ = new QListWidget(this);
    entries_->setFrameShape(QFrame::NoFrame);
    layout->addWidget(path_);
    layout->addWidget(mode_);
    layout->addWidget(entries_, 1);
    if (controller_) connect(controller_, &FileContainerController::currentPathChanged, this, &FileExplorerView::render);
    render();
}

QString FileExplorerView::shownPath() const { return path_->text(); }

void FileExplorerView::render() {
    // A null controller is handled like a controller without a path: the label and the list both
    // end up empty.
    const std::optional<QString> path = controller_ ? controller_->currentPath() : std::nullopt;
    path_->setText(path.value_or(QString()));
    entries_->clear();
    if (path) {
        const QDir folder(*path);
        // Folders come first, then names in order. Hidden entries stay out because QDir::Hidden is
        // not among the filters.
        for (const QFileInfo& entry : folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::DirsFirst | QDir::Name))
            entries_->addItem(entry.fileName() + (entry.isDir() ? QStringLiteral("/") : QString()));
    }
    const std::optional<MoveMode> move = controller_ ? controller_->moveMode() : std::optional<MoveMode>{};
    // Outside a move the line is hidden and its old text stays; two import entries named a and b
    // give "Import: a, b".
    mode_->setVisible(move.has_value());
    if (move) {
        QStringList names;
        for (const FileEntity& entry : move->entries) names << entry.name();
        mode_->setText((move->isImport ? QStringLiteral("Import: ") : QStringLiteral("Move: ")) + names.join(QStringLiteral(", ")));
    }
}

}  // namespace iw::file_explorer
