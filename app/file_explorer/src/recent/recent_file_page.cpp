/*
 * Shows the recently opened files and lets the user open or remove them. RecentFileLogic watches
 * the table through RecentFileManager, stores each delivered list and emits filesChanged, upon
 * which the page renders again. Rows are addressed by their index in that list, so the list widget
 * and the logic must keep the same order.
 */
#include "file_explorer/recent_file_page.h"

#include "file_explorer/note_open_impl.h"

#include "lib_base/console.h"
#include "lib_base/guarded_context.h"
#include "lib_base/local_paths.h"
#include "lib_base/sync_directory/path_rules.h"
#include "lib_base/translation.h"
#include "lib_base/ui/toast_util.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

namespace iw::file_explorer {
namespace {

// Accepts both separators whatever the platform: "a/b\c.pdf" gives "c.pdf". Without a separator
// both searches return -1, and the whole key is kept.
QString lastComponent(const QString& key) {
    return key.mid(std::max(key.lastIndexOf(u'/'), key.lastIndexOf(u'\\')) + 1);
}

QWidget* tileOf(const RecentFile& file) {
    auto* tile = new QWidget;
    auto* layout = new QVBoxLayout(tile);
    layout->setContentsMargins(12, 6, 12, 6);
    auto* title = new QLabel(lastComponent(file.id), tile);
    QFont bold = title->font();
    bold.setPointSizeF(bold.pointSizeF() * 1.1);
    title->setFont(bold);
    const QString date = QDateTime::fromMSecsSinceEpoch(file.updateTime).toString(QStringLiteral("yyyy-MM-dd"));
    auto* subtitle = new QLabel(date + QStringLiteral("   pageNo:") + QString::number(file.pageNo) + QStringLiteral(" \n ") +
                                    file.id + QStringLiteral("    ") + file.fileName,
                                tile);
    subtitle->setStyleSheet(QStringLiteral("color: #666666;"));
    layout->addWidget(title);
    layout->addWidget(subtitle);
    return tile;
}

}  // namespace

void RecentFileLogic::onReady() {
    // The callback may arrive after this object is gone, so it goes through a guarded pointer.
    QPointer<RecentFileLogic> self(this);
    watching_ = RecentFileManager::instance().watch([self](const std::vector<RecentFile>& files) {
        if (!self) return;
        printToStdout(QStringLiteral("getLocalRecentFile"));
        self->files_ = files;
        emit self->filesChanged();
    });
}

// Drops the handle that watch returned.
void RecentFileLogic::onClose() { watching_.reset(); }

// Leaves files_ alone; the list changes when the watch delivers new rows.
void RecentFileLogic::remove(QStringList ids) { startDetached(RecentFileManager::instance().removeIds(std::move(ids))); }

RecentFilePage::RecentFilePage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("recentFilePage"));
    auto& registry = DependencyRegistry::instance();
    // A logic object left by an earlier page is removed first, so this page starts with its own.
    if (registry.isRegistered<RecentFileLogic>()) registry.remove<RecentFileLogic>();
    logic_ = registry.put(std::make_shared<RecentFileLogic>());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(iw::tr(QStringLiteral("assistant_Recent")), this);
    title->setObjectName(QStringLiteral("recentPageTitle"));
    title->setContentsMargins(16, 12, 16, 12);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    title->setFont(bold);
    layout->addWidget(title);

    QPointer<RecentFilePage> self(this);
    list_ = new SelectableWidget(
        [self](const std::vector<int>& indices) {
            if (!self) return;
            QStringList ids;
            // Indices are turned into ids at once, because a later delivery can shift the
            // positions.
            for (int index : indices) ids << self->logic_->files().at(index).id;
            self->logic_->remove(ids);
        },
        [self](int index) {
            if (self) self->open(index);
        });
    auto* shortcuts = new FileShortcuts(list_, [self](FileIntent intent) {
        if (self) self->list_->handle(intent);
    });
    layout->addWidget(shortcuts, 1);
    connect(logic_.get(), &RecentFileLogic::filesChanged, this, &RecentFilePage::render);
    // Draws what the logic already holds; later lists arrive through the connection made above.
    render();
}

void RecentFilePage::render() {
    const std::vector<RecentFile> files = logic_->files();
    // The tile builder keeps its own copy of the list, so an index stays valid for it even after
    // the logic has stored a shorter one.
    list_->setItems(static_cast<int>(files.size()), [files](int index) { return tileOf(files.at(index)); });
}

void RecentFilePage::open(int index) {
    const QString key = logic_->files().at(index).id;
    // A key may be absolute or relative to the local folder. "notes/a.pdf" is joined to
    // getLocalPath(), while an absolute key is used as it is.
    const QString path = QDir::isAbsolutePath(key) ? key : platformPathRules().join(util::getLocalPath(), key);
    // The entry can outlive its file. A directory fails this test as well and gets the same toast.
    if (!QFileInfo(path).isFile()) {
        ui::toast_util::showToast(iw::tr(QStringLiteral("assistant_file_file_not_exist_hint")));
        return;
    }
    startDetached(openFile(SFile::fromPath(path)));
}

}  // namespace iw::file_explorer
