#include "file_explorer/file_container.h"

#include "file_explorer/file_errors.h"
#include "file_explorer/file_texts.h"

#include "lib_base/alog.h"
#include "lib_base/console.h"
#include "lib_base/guarded_context.h"
#include "lib_base/sync_directory/file_system_ops.h"
#include "lib_base/ui/loading_spinner.h"

#include <QFileInfo>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace iw::file_explorer {
namespace {

QWidget* centred(QWidget* content, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->addStretch(1);
    layout->addWidget(content, 0, Qt::AlignCenter);
    layout->addStretch(1);
    return box;
}

}  // namespace

FileContainer::FileContainer(QWidget* placeholder, FileContainerController* controller, ListBuilder fileListBuilder,
                             QWidget* parent, WatchFactory watchFactory)
    : QWidget(parent), controller_(controller), fileListBuilder_(std::move(fileListBuilder)), watchFactory_(std::move(watchFactory)) {
    setObjectName(QStringLiteral("fileContainer"));
    pages_ = new QStackedLayout(this);
    loading_ = centred(placeholder ? placeholder : new ui::LoadingSpinner, this);
    loading_->setObjectName(QStringLiteral("fileContainerLoading"));
    nothing_ = new QWidget(this);
    pages_->addWidget(loading_);
    pages_->addWidget(nothing_);
    if (controller_) {
        connect(controller_, &FileContainerController::currentPathChanged, this, &FileContainer::body);
        connect(controller_, &FileContainerController::listingVersionChanged, this, &FileContainer::body);
        connect(controller_, &FileContainerController::sortedByChanged, this, &FileContainer::body);
        connect(controller_, &FileContainerController::orderedByChanged, this, &FileContainer::body);
    }
    enableWatchAfterDelay();
    body();
}

FileContainer::~FileContainer() { cancelMissingDirRetry(); }

QWidget* FileContainer::shown() const { return pages_->currentWidget(); }

QString FileContainer::key(const QString& path) const {
    return path + u'#' + QString::number(controller_ ? controller_->listingVersion() : 0);
}

void FileContainer::enableWatchAfterDelay() {
    clock().singleShot(kWatchDelay, this, [this] {
        watchEnabled_ = true;
        body();
    });
}

void FileContainer::body() {
    const std::optional<QString> path = controller_ ? controller_->currentPath() : std::nullopt;
    printToStdout(QStringLiteral("FileEntity.isWatchSupported : ") + path.value_or(QString()) + u' ' +
               QString::number(isWatchSupported()) + u' ' + QString::number(watchEnabled_));
    if (!path) {
        watch_.reset();
        watchKey_.clear();
        cancelMissingDirRetry();
        return showLoading();
    }
    if (!watchEnabled_ || !isWatchSupported()) return fileListWidget(*path, false);
    if (watchKey_ != key(*path)) {
        // A new folder or version: a fresh watch replaces the old one, whose signals end with it.
        watch_ = watchFactory_(SDirectory::fromPath(*path));
        watchKey_ = key(*path);
        watchPath_ = *path;
        if (watch_) {
            connect(watch_.get(), &EntityWatch::changed, this, &FileContainer::onWatch);
            connect(watch_.get(), &EntityWatch::failed, this, &FileContainer::onWatch);
        }
    }
    onWatch();
}

void FileContainer::onWatch() {
    const std::exception_ptr failure = watch_ ? watch_->failure() : nullptr;
    printToStdout(QStringLiteral("Directory watch ") + watchPath_ + (failure ? QStringLiteral(" failed") : QString()));
    if (!failure) {
        cancelMissingDirRetry();
        return fileListWidget(watchPath_, false);
    }
    if (isPathNotFound(failure)) {
        ensureMissingDirRetry(watchPath_);
        return fileListWidget(watchPath_, true);
    }
    cancelMissingDirRetry();
    showErrorPage(failure);
}

void FileContainer::fileListWidget(const QString& path, bool allowMissingRetry) {
    wantedPath_ = path;
    wantedKey_ = key(path);
    if (shownKey_ != wantedKey_) allowMissingRetry ? showLoading() : showNothing();
    if (listing_) {
        listAgain_ = true;
        return;
    }
    startDetached(runListing(this));
}

QCoro::Task<> FileContainer::runListing(QPointer<FileContainer> self) {
    self->listing_ = true;
    do {
        if (!self->controller_) break;
        self->listAgain_ = false;
        const QString path = self->wantedPath_;
        const QString key = self->wantedKey_;
        ++self->listingsAsked_;
        QCoro::Task<std::vector<FileEntity>> listing = self->controller_->entityList(path);
        std::vector<FileEntity> files = co_await std::move(listing);
        if (!self) co_return;
        if (key != self->wantedKey_ || !self->controller_) continue;
        // An error page shown meanwhile stays: the watch failed after this listing began.
        if (self->error_ && self->shown() == self->error_) continue;
        QWidget* view = self->fileListBuilder_(std::move(files), self->listView_);
        if (view != self->listView_) {
            if (self->listView_) self->listView_->deleteLater();
            self->listView_ = view;
            self->pages_->addWidget(view);
        }
        self->shownKey_ = key;
        self->pages_->setCurrentWidget(view);
    } while (self->listAgain_);
    self->listing_ = false;
}

void FileContainer::showLoading() {
    shownKey_.clear();
    pages_->setCurrentWidget(loading_);
}

void FileContainer::showNothing() {
    shownKey_.clear();
    pages_->setCurrentWidget(nothing_);
}

void FileContainer::showErrorPage(const std::exception_ptr& error) {
    ALog(QStringLiteral("list file  error: ") + errorText(error) + QStringLiteral(",stackTrace: "));
    bool fileFailure = false;
    try {
        std::rethrow_exception(error);
    } catch (const FileSystemError&) {
        fileFailure = true;
    } catch (const FileException&) {
        fileFailure = true;
    } catch (...) {
    }
    if (error_) error_->deleteLater();
    auto* text = new QLabel(fileFailure ? toMessageWithNoPath(error).trimmed() : QString());
    text->setObjectName(QStringLiteral("fileContainerError"));
    text->setWordWrap(true);
    error_ = centred(text, this);
    pages_->addWidget(error_);
    shownKey_.clear();
    pages_->setCurrentWidget(error_);
}

bool FileContainer::isPathNotFound(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const FileSystemError& failure) {
        if (failure.code() == 2 || failure.code() == 3) return true;
        const QString message = toMessageWithNoPath(error).toLower();
        for (const char* mark : {"no such file", "not found", "cannot find", "path not found"})
            if (message.contains(QLatin1String(mark))) return true;
        return false;
    } catch (...) {
        return false;
    }
}

void FileContainer::ensureMissingDirRetry(const QString& path) {
    if (missingDirRetryTimer_ && missingDirRetryPath_ == path) return;
    cancelMissingDirRetry();
    missingDirRetryPath_ = path;
    missingDirRetryTimer_ = clock().createTimer(this);
    connect(missingDirRetryTimer_.get(), &Timer::timeout, this, [this] {
        if (!missingDirRetryPath_ || !QFileInfo(*missingDirRetryPath_).isDir()) return;
        cancelMissingDirRetry();
        if (controller_) controller_->refreshListing();
    });
    missingDirRetryTimer_->startRepeating(kMissingRetry);
}

void FileContainer::cancelMissingDirRetry() {
    // Called from the timer's own tick too: it goes once that tick is over.
    if (missingDirRetryTimer_) {
        missingDirRetryTimer_->stop();
        missingDirRetryTimer_.release()->deleteLater();
    }
    missingDirRetryPath_.reset();
}

}  // namespace iw::file_explorer
