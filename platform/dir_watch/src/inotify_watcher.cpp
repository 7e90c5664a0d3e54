#include "dir_watch/inotify_watcher.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include <dirent.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace iw::dir_watch {
namespace {

constexpr std::uint32_t watchMask = IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                    IN_DELETE_SELF | IN_MOVE_SELF | IN_DONT_FOLLOW | IN_ONLYDIR | IN_EXCL_UNLINK;
// How long an IN_MOVED_FROM without its IN_MOVED_TO waits for the rest of a split pair.
constexpr int splitPairWaitMs = 20;

QByteArray native(const QString& path) { return QFile::encodeName(path); }

bool isPathOrBelow(const QString& path, const QString& folder) {
    return path == folder || (path.startsWith(folder) && path.size() > folder.size() && path.at(folder.size()) == u'/');
}

}  // namespace

struct InotifyWatcher::Running {
    InotifyCalls* calls = nullptr;
    QString root;
    Handlers handlers;
    int fd = -1;
    int stopFd = -1;
    int rootWd = -1;
    std::map<int, QString> folders;  // watch descriptor -> folder path; the watcher thread's own
    bool limitReported = false;
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);
    std::unique_ptr<QObject> receiver;  // lives on the starting thread; deliveries are queued to it
    std::thread thread;

    struct PendingMove {
        std::uint32_t cookie;
        QString path;
        bool isDirectory;
    };

    void post(std::vector<RawEvent> events) {
        if (events.empty()) return;
        QMetaObject::invokeMethod(
            receiver.get(),
            [alive = alive, handlers = handlers, events = std::move(events)] {
                for (const RawEvent& event : events) {
                    if (!alive->load()) return;
                    if (handlers.onEvent) handlers.onEvent(event);
                }
            },
            Qt::QueuedConnection);
    }
    void postReady() {
        QMetaObject::invokeMethod(
            receiver.get(),
            [alive = alive, handlers = handlers] {
                if (alive->load() && handlers.onReady) handlers.onReady();
            },
            Qt::QueuedConnection);
    }

    void reportLimit(std::vector<RawEvent>& out) {
        if (limitReported) return;
        limitReported = true;
        out.push_back(RawEvent{RawEvent::Kind::watchLimit, root, {}, false, false});
    }

    // One watch for the folder and each folder below it (links not followed).
    void watchTree(const QString& folder, std::vector<RawEvent>& out) {
        const int wd = calls->addWatch(fd, native(folder).constData(), watchMask);
        if (wd < 0) {
            if (errno == ENOSPC || errno == ENOMEM) reportLimit(out);
            return;  // gone already, or not a folder: its parent's events tell
        }
        folders[wd] = folder;
        watchChildren(folder, out);
    }

    void watchChildren(const QString& folder, std::vector<RawEvent>& out) {
        const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(native(folder).constData()), ::closedir);
        if (!dir) return;
        while (const dirent* entry = ::readdir(dir.get())) {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
            const QString path = folder + u'/' + QFile::decodeName(entry->d_name);
            bool isFolder = entry->d_type == DT_DIR;
            if (entry->d_type == DT_UNKNOWN) {
                struct stat info {};
                isFolder = ::lstat(native(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
            }
            if (isFolder) watchTree(path, out);
        }
    }

    void unwatchTree(const QString& folder) {
        for (auto it = folders.begin(); it != folders.end();) {
            if (it->first != rootWd && isPathOrBelow(it->second, folder)) {
                calls->removeWatch(fd, it->first);
                it = folders.erase(it);
            } else {
                ++it;
            }
        }
    }

    void renameTree(const QString& from, const QString& to) {
        for (auto& [wd, path] : folders)
            if (isPathOrBelow(path, from)) path = to + path.mid(from.size());
    }

    static void append(std::vector<RawEvent>& out, RawEvent event) {
        if (!out.empty() && out.back() == event) return;  // equal consecutive events within one read
        out.push_back(std::move(event));
    }

    void flushUnpaired(std::vector<PendingMove>& pending, std::vector<RawEvent>& out) {
        for (const PendingMove& move : pending) {
            if (move.isDirectory) unwatchTree(move.path);
            append(out, RawEvent{RawEvent::Kind::delete_, move.path, {}, move.isDirectory, false});
        }
        pending.clear();
    }

    // Handles one read's events; false once the root is gone.
    bool handle(const char* buffer, ssize_t length, std::vector<PendingMove>& pending, std::vector<RawEvent>& out) {
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            const std::uint32_t mask = event->mask;
            if (mask & IN_Q_OVERFLOW) {
                append(out, RawEvent{RawEvent::Kind::overflow, root, {}, false, false});
                continue;
            }
            if (event->wd == rootWd && (mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT))) {
                out.push_back(RawEvent{RawEvent::Kind::rootLost, root, {}, true, false});
                return false;
            }
            const auto folder = folders.find(event->wd);
            if (mask & IN_IGNORED) {
                if (folder != folders.end()) folders.erase(folder);
                continue;
            }
            if (folder == folders.end() || event->len == 0) continue;  // a folder's own events: its parent reports them
            const QString path = folder->second + u'/' + QFile::decodeName(event->name);
            const bool isDirectory = mask & IN_ISDIR;
            if (mask & IN_CREATE) {
                append(out, RawEvent{RawEvent::Kind::create, path, {}, isDirectory, false});
                if (isDirectory) watchTree(path, out);
            } else if (mask & (IN_MODIFY | IN_CLOSE_WRITE)) {
                append(out, RawEvent{RawEvent::Kind::modify, path, {}, isDirectory, true});
            } else if (mask & IN_ATTRIB) {
                append(out, RawEvent{RawEvent::Kind::modify, path, {}, isDirectory, false});
            } else if (mask & IN_DELETE) {
                append(out, RawEvent{RawEvent::Kind::delete_, path, {}, isDirectory, false});
            } else if (mask & IN_MOVED_FROM) {
                pending.push_back(PendingMove{event->cookie, path, isDirectory});
            } else if (mask & IN_MOVED_TO) {
                const auto from = std::find_if(pending.begin(), pending.end(), [&](const PendingMove& m) { return m.cookie == event->cookie; });
                if (from != pending.end()) {
                    if (isDirectory) renameTree(from->path, path);
                    append(out, RawEvent{RawEvent::Kind::move, from->path, path, isDirectory, false});
                    pending.erase(from);
                } else {
                    append(out, RawEvent{RawEvent::Kind::create, path, {}, isDirectory, false});
                    if (isDirectory) watchTree(path, out);
                }
            }
        }
        return true;
    }

    void run() {
        std::vector<RawEvent> out;
        folders[rootWd] = root;  // made by start()
        watchChildren(root, out);
        post(std::move(out));
        postReady();

        std::vector<PendingMove> pending;
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;) {
            pollfd fds[2] = {{fd, POLLIN, 0}, {stopFd, POLLIN, 0}};
            const int ready = ::poll(fds, 2, pending.empty() ? -1 : splitPairWaitMs);
            if (ready < 0 && errno == EINTR) continue;
            if (ready < 0 || (fds[1].revents & POLLIN)) return;
            std::vector<RawEvent> batch;
            if (ready == 0) {
                flushUnpaired(pending, batch);
                post(std::move(batch));
                continue;
            }
            bool rootAlive = true;
            for (;;) {
                const ssize_t length = calls->read(fd, buffer, sizeof buffer);
                if (length <= 0) break;
                rootAlive = handle(buffer, length, pending, batch);
                if (!rootAlive) break;
            }
            if (!rootAlive) {
                pending.clear();
                post(std::move(batch));
                return;
            }
            post(std::move(batch));
        }
    }
};

InotifyWatcher::InotifyWatcher(InotifyCalls* calls) : calls_(calls ? calls : &systemInotifyCalls()) {}

InotifyWatcher::~InotifyWatcher() { stop(); }

void InotifyWatcher::start(const QString& root, Handlers handlers) {
    stop();
    auto running = std::make_unique<Running>();
    running->calls = calls_;
    running->root = root;
    running->handlers = std::move(handlers);
    running->receiver = std::make_unique<QObject>();
    running->fd = calls_->init(IN_NONBLOCK | IN_CLOEXEC);
    if (running->fd < 0) {
        if (errno != EMFILE) throw std::runtime_error(std::string("inotify_init1: ") + std::strerror(errno));
        // Out of inotify instances: as with too many watches, nothing is watched and only rescans help.
        std::vector<RawEvent> out;
        running->reportLimit(out);
        running->post(std::move(out));
        running->postReady();
        running_ = std::move(running);
        return;
    }
    running->rootWd = calls_->addWatch(running->fd, native(root).constData(), watchMask);
    if (running->rootWd < 0) {
        const int code = errno;
        ::close(running->fd);
        // The errno travels with the failure: a missing root is told apart from other failures.
        throw std::system_error(code, std::generic_category(), std::string("inotify_add_watch ") + root.toStdString());
    }
    running->stopFd = ::eventfd(0, EFD_CLOEXEC);
    Running* state = running.get();
    running->thread = std::thread([state] { state->run(); });
    running_ = std::move(running);
}

void InotifyWatcher::stop() {
    if (!running_) return;
    running_->alive->store(false);
    if (running_->thread.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(running_->stopFd, &one, sizeof one);
        running_->thread.join();
    }
    if (running_->stopFd >= 0) ::close(running_->stopFd);
    if (running_->fd >= 0) ::close(running_->fd);
    running_.reset();
}

}  // namespace iw::dir_watch
