/*
 * Draws the column of root folders and marks the one that holds the controller's current path.
 * folders_ and rowWidgets_ run in parallel, so an index means the same folder in both. A click
 * asks the controller to change its root after a short delay, and its currentPathChanged signal
 * brings the highlight up to date.
 */
#include "file_explorer/root_folder_list.h"

#include "core/clock.h"
#include "lib_base/sync_directory/path_rules.h"
#include "lib_base/ui/tinted_icon.h"
#include "lib_base/ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

using namespace std::chrono_literals;

namespace iw::file_explorer {
namespace {

const QString kFolderIcon = QStringLiteral(":/file_explorer/assets/images/ic_folder.svg");
const QString kLogo = QStringLiteral(":/lib_base/assets/images/logo.svg");

// The folder itself counts as well as what lies inside it, compared by the platform's path rules.
bool holds(const QString& folder, const QString& path) {
    const PathRules& rules = platformPathRules();
    return rules.same(folder, path) || rules.isInside(path, folder);
}

}  // namespace

RootFolderList::RootFolderList(FileContainerController* controller, QWidget* parent)
    : QWidget(parent), controller_(controller) {
    setObjectName(QStringLiteral("rootFolderList"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 16, 8, 8);
    layout->setSpacing(4);
    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("rootFolderLogo"));
    logo->setPixmap(QIcon(kLogo).pixmap(kLogoSize, kLogoSize));
    logo->setAlignment(Qt::AlignHCenter);
    layout->addWidget(logo);
    layout->addSpacing(12);
    rows_ = new QVBoxLayout;
    rows_->setSpacing(2);
    layout->addLayout(rows_);
    layout->addStretch(1);
    if (controller_) connect(controller_, &FileContainerController::currentPathChanged, this, &RootFolderList::markHighlight);
}

void RootFolderList::setFolders(std::vector<FileEntity> folders) {
    folders_ = std::move(folders);
    rebuildRows();
}

// Gives nullptr for an index outside the rows.
QWidget* RootFolderList::row(int index) const {
    return index >= 0 && index < static_cast<int>(rowWidgets_.size()) ? rowWidgets_[index] : nullptr;
}

// The first match wins: with the folders /a and /a/b, the path /a/b/c marks row 0. The result is
// -1 without a controller, a path or a match.
int RootFolderList::highlightedRow() const {
    if (!controller_ || !controller_->currentPath()) return -1;
    for (std::size_t i = 0; i < folders_.size(); ++i)
        if (holds(folders_[i].path(), *controller_->currentPath())) return static_cast<int>(i);
    return -1;
}

void RootFolderList::rebuildRows() {
    // Deletion waits for the event loop, so a row whose click handler is still running is not
    // destroyed under it.
    for (QWidget* old : rowWidgets_) old->deleteLater();
    rowWidgets_.clear();
    // Rendered in device pixels: at a ratio of 2 the 20-pixel icon is drawn 40 wide.
    const QImage icon = ui::tintedSvg(kFolderIcon, 20 * devicePixelRatioF(), ui::uiTheme().primary);
    for (const FileEntity& folder : folders_) {
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("rootFolderRow"));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIcon(QIcon(QPixmap::fromImage(icon)));
        button->setIconSize(QSize(20, 20));
        button->setText(folder.name());
        button->setFixedHeight(kRowHeight);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setCheckable(true);
        button->setAutoRaise(true);
        // The folder is captured by value, so the delayed call still has it if folders_ is
        // replaced meanwhile.
        connect(button, &QToolButton::clicked, this, [this, folder] {
            // The tap shows first; the browser follows a moment later.
            clock().singleShot(100ms, this, [this, folder] {
                if (controller_) controller_->changeRootDir(folder);
            });
            // A checkable button toggles itself when clicked. This puts the checked states back in
            // line with the current path, which the delayed call has not changed yet.
            markHighlight();
        });
        rows_->addWidget(button);
        rowWidgets_.push_back(button);
    }
    // New buttons start unchecked, so the highlight has to be applied again.
    markHighlight();
}

void RootFolderList::markHighlight() {
    const int highlighted = highlightedRow();
    for (std::size_t i = 0; i < rowWidgets_.size(); ++i) {
        // The cast holds because rebuildRows puts nothing but QToolButton into rowWidgets_. With
        // -1 as the highlighted index, every row is cleared.
        auto* button = static_cast<QToolButton*>(rowWidgets_[i]);
        const bool on = static_cast<int>(i) == highlighted;
        button->setChecked(on);
        button->setStyleSheet(on ? QStringLiteral("QToolButton{background:rgba(0,0,0,0.08);border-radius:6px;text-align:left;}")
                                 : QStringLiteral("QToolButton{border:none;text-align:left;}"));
    }
}

}  // namespace iw::file_explorer
