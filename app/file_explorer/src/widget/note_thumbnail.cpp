#include "file_explorer/note_thumbnail.h"

#include "cross_file/disk_job.h"

#include "file_explorer/thumbnail_cache.h"

#include "core/clock.h"
#include "lib_base/alog.h"
#include "lib_base/database/app_database.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/guarded_context.h"
#include "plugin_note/domain/repositories.h"
#include "plugin_note/injection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPointer>
#include <QUuid>

#include <chrono>
#include <cstdio>

namespace iw::file_explorer {
namespace {

constexpr std::chrono::hours kFreshFor{1};

NoteCoverMaker& installedMaker() {
    static NoteCoverMaker maker;
    return maker;
}

QCoro::Task<QString> askDataLayer(note::FetchNoteCoverParams params) {
    if (!note::injection::locator().isRegistered<note::NoteRepository>()) {
        QCoro::Task<> registering = note::injection::init();
        co_await std::move(registering);
    }
    // The use case outlives its call: the call's coroutine runs on it after this line.
    note::FetchNoteCoverUseCase cover;
    QCoro::Task<QString> making = cover.call(std::move(params));
    co_return co_await std::move(making);
}

QCoro::Task<int> recentPage(QString path) {
    QCoro::Task<std::optional<std::int64_t>> reading =
        DependencyRegistry::instance().find<db::AppDatabase>()->recentFileDao().getPageNoByPath(maybeWindowsPath(path));
    const std::optional<std::int64_t> page = co_await std::move(reading);
    co_return page ? static_cast<int>(*page) : 1;
}

// A preview made less than an hour ago, its access time set, else false.
bool freshPreview(const QString& preview, TimePoint now) {
    const QFileInfo info(preview);
    if (!info.exists()) return false;
    const auto madeMs = std::chrono::milliseconds(info.lastModified().toMSecsSinceEpoch());
    const auto nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch());
    if (nowMs - madeMs >= kFreshFor) return false;
    markThumbnailUsed(preview);
    return true;
}

}  // namespace

QString noteThumbnailKey(const QString& path, int page, const QDateTime& modified, qint64 size) {
    // Qt keeps milliseconds only: the microseconds the key would add are always 0.
    return path + u'-' + QString::number(page) + u'-' + modified.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) +
           u'-' + QString::number(size);
}

void setNoteCoverMaker(NoteCoverMaker maker) { installedMaker() = std::move(maker); }

QCoro::Task<std::optional<QString>> lookupNoteThumbnail(FileEntity entity) {
    QString path;
    try {
        path = entity.getLocalFile();
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
    QCoro::Task<QFileInfo> reading = onDisk([path] {
        QFileInfo info(path);
        info.stat();
        return info;
    });
    const QFileInfo info = co_await std::move(reading);
    if (!info.isFile()) co_return std::nullopt;
    QCoro::Task<int> paging = recentPage(path);
    const int page = co_await std::move(paging);
    const QString key = noteThumbnailKey(path, page, info.lastModified(), info.size());
    const QString preview = thumbnailPath(key);
    QCoro::Task<bool> checking = onDisk([preview, now = clock().now()] { return freshPreview(preview, now); });
    if (co_await std::move(checking)) {
        ALog(QStringLiteral("use cache ") + preview + QStringLiteral(" fileName:") + key);
        co_return preview;
    }
    ALog(QStringLiteral("use new ") + preview + QStringLiteral(" fileName:") + key);
    QDir().mkpath(thumbnailFolder());
    const QString sibling = preview.chopped(4) + u'.' + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".png");
    note::FetchNoteCoverParams params;
    params.notePath = QString(path).replace(u'\\', u'/');
    params.coverPath = QString(sibling).replace(u'\\', u'/');
    params.pageNum = page;
    params.height = kNoteThumbnailHeight;
    const NoteCoverMaker& maker = installedMaker();
    QCoro::Task<QString> making = maker ? maker(params) : askDataLayer(params);
    const QString made = co_await std::move(making);
    if (made.isEmpty()) {
        QFile::remove(sibling);
        co_return std::nullopt;
    }
    if (std::rename(QFile::encodeName(sibling).constData(), QFile::encodeName(preview).constData()) != 0) {
        QFile::remove(sibling);
        co_return std::nullopt;
    }
    co_return preview;
}

NoteThumbnailWidget::NoteThumbnailWidget(FileEntity entity, QWidget* placeholder, QWidget* parent)
    : QWidget(parent), entity_(std::move(entity)), placeholder_(placeholder) {
    placeholder_->setParent(this);
    startDetached(load());
}

QCoro::Task<> NoteThumbnailWidget::load() {
    QPointer<NoteThumbnailWidget> self(this);
    std::optional<QString> preview;
    try {
        QCoro::Task<std::optional<QString>> looking = lookupNoteThumbnail(entity_);
        preview = co_await std::move(looking);
    } catch (const std::exception& error) {
        ALog(QStringLiteral("load thumbnail error ") + QString::fromUtf8(error.what()), ALogMode::error);
    }
    if (!self) co_return;
    loading_ = false;
    preview_ = std::move(preview);
    image_ = preview_ ? QImage(*preview_) : QImage();
    placeholder_->setVisible(image_.isNull());
    update();
}

void NoteThumbnailWidget::resizeEvent(QResizeEvent*) { placeholder_->setGeometry(rect()); }

void NoteThumbnailWidget::paintEvent(QPaintEvent*) {
    if (image_.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize shown = image_.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect at(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
    painter.fillRect(at, Qt::white);
    painter.drawImage(at, image_);
}

}  // namespace iw::file_explorer
