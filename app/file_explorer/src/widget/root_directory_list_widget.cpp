#include "file_explorer/root_directory_list_widget.h"

#include "file_explorer/file_drop_region.h"

#include "core/clock.h"
#include "lib_base/interface_locale.h"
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

QString asset(const QString& name) { return QStringLiteral(":/file_explorer/assets/images/") + name; }

bool holds(const QString& folder, const QString& path) {
    const PathRules& rules = platformPathRules();
    return rules.same(folder, path) || rules.isInside(path, folder);
}

}  // namespace

QString RootDirectoryListWidget::logoAsset() {
    return asset(interfaceLocale().name().section(u'_', 0, 0) == QStringLiteral("zh") ? QStringLiteral("inkwarden_zh.svg")
                                                                                        : QStringLiteral("ic_logo.svg"));
}

QString RootDirectoryListWidget::iconAsset(const QString& rootName) {
    static const QHash<QString, QString> icons{
        {QStringLiteral("Note"), QStringLiteral("ic_file_note.svg")},   {QStringLiteral("Document"), QStringLiteral("ic_doc.svg")},
        {QStringLiteral("INBOX"), QStringLiteral("ic_inbox.svg")},      {QStringLiteral("SCREENSHOT"), QStringLiteral("ic_screenshot.svg")},
        {QStringLiteral("EXPORT"), QStringLiteral("ic_export.svg")},    {QStringLiteral("MyStyle"), QStringLiteral("ic_mystyle.svg")},
    };
    return asset(icons.value(rootName, QStringLiteral("ic_folder.svg")));
}

RootDirectoryListWidget::RootDirectoryListWidget(FileContainerController* controller, QWidget* parent)
    : QWidget(parent), controller_(controller) {
    setObjectName(QStringLiteral("rootDirectoryList"));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ui::uiTheme().surface);
    setPalette(colours);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 16, 8, 8);
    layout->setSpacing(4);
    logo_ = new QLabel(this);
    logo_->setObjectName(QStringLiteral("rootDirectoryLogo"));
    logo_->setPixmap(QPixmap::fromImage(ui::renderSvg(logoAsset(), QSize(160, 40), devicePixelRatioF(), std::nullopt)));
    logo_->setAlignment(Qt::AlignHCenter);
    layout->addWidget(logo_);
    layout->addSpacing(12);
    rows_ = new QVBoxLayout;
    rows_->setSpacing(2);
    layout->addLayout(rows_);
    layout->addStretch(1);
    if (controller_)
        connect(controller_, &FileContainerController::currentPathChanged, this, &RootDirectoryListWidget::markHighlight);
}

void RootDirectoryListWidget::setFolders(std::vector<FileEntity> folders) {
    folders_ = std::move(folders);
    rebuildRows();
}

FileDropRegion* RootDirectoryListWidget::row(int index) const {
    return index >= 0 && index < static_cast<int>(rowWidgets_.size()) ? rowWidgets_[index] : nullptr;
}

QToolButton* RootDirectoryListWidget::rowButton(int index) const {
    FileDropRegion* region = row(index);
    return region ? region->findChild<QToolButton*>() : nullptr;
}

int RootDirectoryListWidget::highlightedRow() const {
    if (!controller_ || !controller_->currentPath()) return -1;
    for (std::size_t i = 0; i < folders_.size(); ++i)
        if (holds(folders_[i].path(), *controller_->currentPath())) return static_cast<int>(i);
    return -1;
}

void RootDirectoryListWidget::switchTo(const FileEntity& folder) {
    if (controller_) controller_->changeRootDir(folder);
}

void RootDirectoryListWidget::rebuildRows() {
    for (QWidget* old : rowWidgets_) old->deleteLater();
    rowWidgets_.clear();
    for (const FileEntity& folder : folders_) {
        auto* button = new QToolButton;
        button->setObjectName(QStringLiteral("rootDirectoryRow"));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIcon(QIcon(QPixmap::fromImage(ui::tintedSvg(iconAsset(folder.name()), 20 * devicePixelRatioF(), ui::uiTheme().primary))));
        button->setIconSize(QSize(20, 20));
        button->setText(folder.name());
        button->setFixedHeight(kRowHeight);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QToolButton::clicked, this, [this, folder] {
            // The tap shows first; the browser follows a moment later.
            clock().singleShot(100ms, this, [this, folder] { switchTo(folder); });
        });
        QPointer<RootDirectoryListWidget> self(this);
        auto* region = new FileDropRegion(controller_, button, folder.path(), [self, folder] {
            if (self) self->switchTo(folder);
        });
        region->setFixedHeight(kRowHeight);
        rows_->addWidget(region);
        rowWidgets_.push_back(region);
    }
    markHighlight();
}

void RootDirectoryListWidget::markHighlight() {
    const int highlighted = highlightedRow();
    for (std::size_t i = 0; i < rowWidgets_.size(); ++i) {
        const bool on = static_cast<int>(i) == highlighted;
        rowButton(static_cast<int>(i))
            ->setStyleSheet(on ? QStringLiteral("QToolButton{background:%1;border:none;border-radius:6px;padding-left:12px;}")
                                     .arg(kHighlight.name(QColor::HexArgb))
                               : QStringLiteral("QToolButton{background:transparent;border:none;padding-left:12px;}"));
    }
}

}  // namespace iw::file_explorer
