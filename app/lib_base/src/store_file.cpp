/*
 * Reads and writes a store as two files with the same map, the store and its backup, optionally
 * encrypted. load and save hold the same lock file, so processes take turns. load prefers the
 * store, falls back to the backup, and moves unreadable files aside when neither yields a map.
 * save replaces the store first and the backup second, so an interruption leaves one whole file to
 * read. Failures travel as text, and an empty string means success.
 */
#include "lib_base/store_file.h"

#include "core/durable_file.h"

#include "lib_base/alog.h"
#include "core/clock.h"
#include "lib_base/store_cipher.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace iw::store_file {
namespace {

std::mutex probeMutex;
SaveProbe saveProbe;

// True means go on, which is also the answer when no probe is set. The probe runs with probeMutex
// held, so it must not call setSaveProbeForTests, which would wait for the same mutex.
bool probe(SaveStage stage, const QString& path) {
    std::lock_guard lock(probeMutex);
    return !saveProbe || saveProbe(stage, path);
}

// Reads errno, so call it straight after the failing system call. Only the file name goes into the
// text, not its folder.
QString systemError(const QString& what, const QString& path) {
    return what + QLatin1Char(' ') + QFileInfo(path).fileName() + QStringLiteral(": ") +
           QString::fromLocal8Bit(std::strerror(errno));
}

// An flock on <name>.lock held for the object's life.
class FileLock {
public:
    // Waits until the lock is free when given LOCK_EX. An empty failure() afterwards means the
    // lock is held, so callers check it before they touch the files. The lock has its own file
    // because saving renames a new file over the store, and a lock on the store would stay with
    // the replaced one.
    FileLock(const QString& path, int operation) {
        fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0) {
            failure_ = systemError(QStringLiteral("cannot open"), path);
            return;
        }
        while (::flock(fd_, operation) != 0) {
            // A signal can interrupt the wait; that is no failure, so try again.
            if (errno == EINTR) continue;
            failure_ = systemError(QStringLiteral("cannot lock"), path);
            return;
        }
    }
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    const QString& failure() const { return failure_; }

private:
    int fd_ = -1;
    QString failure_;
};

QString ensureFolder(const QString& folder) {
    if (!QDir().mkpath(folder)) return QStringLiteral("cannot create the store folder");
    // Applied on each load and save, so a folder that already existed with wider permissions is
    // narrowed to its owner too.
    if (::chmod(QFile::encodeName(folder).constData(), 0700) != 0)
        return systemError(QStringLiteral("cannot restrict"), folder);
    return {};
}

// Checks the text itself because QByteArray::fromHex skips characters that are not hexadecimal.
// "0aff" gives two bytes, while "0ag1" and the odd-length "abc" give nullopt instead of altered
// bytes.
std::optional<QByteArray> fromStrictHex(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    if (text.size() % 2 != 0) return std::nullopt;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    return QByteArray::fromHex(QByteArray::fromStdString(text));
}

// Exactly these three keys and no others; an object with a fourth key counts as a plain map.
bool isEnvelope(const Json& object) {
    return object.size() == 3 && object.contains("nonce") && object.contains("mac") && object.contains("cipherText");
}

ReadResult unreadable(const QString& problem) { return {ReadState::unreadable, Json::object(), problem}; }

ReadResult parseMap(const QByteArray& text, ReadState state) {
    // An empty or blank file counts as an empty map, not as damage.
    if (text.trimmed().isEmpty()) return {state, Json::object(), {}};
    // The last argument turns exceptions off, so malformed text comes back as a discarded value.
    Json parsed = Json::parse(text.constData(), text.constData() + text.size(), nullptr, false);
    if (parsed.is_discarded()) return unreadable(QStringLiteral("not JSON"));
    if (!parsed.is_object()) return unreadable(QStringLiteral("not a JSON object"));
    return {state, std::move(parsed), {}};
}

QString replaceFile(const QString& path, const QByteArray& data) {
    // The callback lets the probe step in between writing the new data and renaming it into place.
    return replaceFileDurably(path, data, [&path] { return probe(SaveStage::beforeRename, path); });
}

// A save killed between its two renames leaves the backup missing, older than the store, or a
// sibling beside it; an unchanged store is never saved again, so the open mends it: the backup is
// rewritten from the store when it does not hold the same map, and a stale sibling is removed.
void repairBackup(const Location& location, const Json& map, const StoreKey& key) {
    const ReadResult backup = readFile(location.backupPath(), key);
    const QString sibling = location.backupPath() + QStringLiteral(".update");
    // Compares maps, not file bytes: each encryption uses a new nonce, so two encrypted files with
    // the same map differ. A backup in plain text while a key is set has state plain and is
    // therefore rewritten encrypted.
    if (backup.state == ReadState::read && backup.map == map) {
        if (QFile::exists(sibling)) QFile::remove(sibling);
        return;
    }
    const QByteArray text = QByteArray::fromStdString(map.dump(-1, ' ', false, Json::error_handler_t::replace));
    // Calls replaceFile and not save, because load already holds the lock, and save would wait
    // forever on a second flock of the same file. A failure is only logged, since the map has
    // already been read from the store.
    if (const QString failure = replaceFile(location.backupPath(), encode(text, key)); !failure.isEmpty())
        ALog(QStringLiteral("KeyValueStore: ") + location.name + QStringLiteral(".bak not repaired: ") + failure,
             ALogMode::error);
    else
        ALog(QStringLiteral("KeyValueStore: ") + location.name + QStringLiteral(".bak repaired from the store"),
             ALogMode::info);
}

// Renames the file so that its content survives the save that follows. "x.gs" becomes
// "x.gs.unreadable-" plus the stamp; a failed rename is logged and loading goes on.
void moveAside(const QString& path, const QString& stamp) {
    const QString target = path + QStringLiteral(".unreadable-") + stamp;
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(target).constData()) == 0)
        ALog(QStringLiteral("KeyValueStore: moved unreadable ") + QFileInfo(path).fileName() + QStringLiteral(" to ") +
                 QFileInfo(target).fileName(),
             ALogMode::error);
    else
        ALog(systemError(QStringLiteral("KeyValueStore: cannot move aside"), path), ALogMode::error);
}

}  // namespace

void setSaveProbeForTests(SaveProbe replacement) {
    std::lock_guard lock(probeMutex);
    saveProbe = std::move(replacement);
}

// Reads one file into a map and reports its condition as a state, without changing anything on
// disk. With a key, the outer JSON should be an envelope, whose decrypted text is then parsed as
// the real map.
ReadResult readFile(const QString& path, const StoreKey& key) {
    QFile file(path);
    if (!file.exists()) return {};
    if (!file.open(QIODevice::ReadOnly)) return unreadable(QStringLiteral("cannot be opened"));
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) return unreadable(QStringLiteral("cannot be read"));

    ReadResult outer = parseMap(content, ReadState::read);
    if (outer.state == ReadState::unreadable || !key) return outer;
    if (!isEnvelope(outer.map)) {
        if (outer.map.empty()) return outer;  // nothing in the clear to protect
        // A key is set but the map lies in the clear. The plain state makes load ask for a save at
        // once, which writes it encrypted.
        outer.state = ReadState::plain;
        return outer;
    }
    std::optional<QByteArray> nonce = fromStrictHex(outer.map["nonce"]);
    std::optional<QByteArray> mac = fromStrictHex(outer.map["mac"]);
    std::optional<QByteArray> cipherText = fromStrictHex(outer.map["cipherText"]);
    if (!nonce || !mac || !cipherText) return unreadable(QStringLiteral("envelope is not hexadecimal"));
    std::optional<QByteArray> plainText = store_cipher::open(*key, {*nonce, *mac, *cipherText});
    // A wrong key ends here too, as the MAC depends on the key.
    if (!plainText) return unreadable(QStringLiteral("mac does not match"));
    return parseMap(*plainText, ReadState::read);
}

LoadResult load(const Location& location, const StoreKey& key) {
    LoadResult result;
    if (QString failure = ensureFolder(location.folder); !failure.isEmpty()) {
        result.failure = failure;
        return result;
    }
    // Held until load returns, so no save can come between reading the store, reading the backup
    // and repairing it.
    FileLock lock(location.lockPath(), LOCK_EX);
    if (!lock.failure().isEmpty()) {
        result.failure = lock.failure();
        return result;
    }
    ReadResult store = readFile(location.storePath(), key);
    if (store.state == ReadState::read || store.state == ReadState::plain) {
        result.map = std::move(store.map);
        result.saveAtOnce = store.state == ReadState::plain;
        // Skipped when a save is due, because that save rewrites the backup as well.
        if (!result.saveAtOnce) repairBackup(location, result.map, key);
        return result;
    }
    ReadResult backup = readFile(location.backupPath(), key);
    if (store.state == ReadState::unreadable)
        ALog(QStringLiteral("KeyValueStore: ") + location.name + QStringLiteral(".gs ") + store.problem +
                 QStringLiteral(", reading the backup"),
             ALogMode::error);
    // The backup serves both when the store is missing and when it is unreadable.
    if (backup.state == ReadState::read || backup.state == ReadState::plain) {
        result.map = std::move(backup.map);
        result.saveAtOnce = backup.state == ReadState::plain;
        return result;
    }
    // Neither file exists: an empty map, and nothing needs saving until a value is written.
    if (store.state == ReadState::missing && backup.state == ReadState::missing) return result;  // a new store

    // One stamp for both files, so a store and backup moved aside together can be matched by name.
    const QString stamp = QDateTime::fromMSecsSinceEpoch(
                              std::chrono::duration_cast<std::chrono::milliseconds>(clock().now().time_since_epoch()).count())
                              .toString(QStringLiteral("yyyyMMddHHmmss"));
    if (store.state == ReadState::unreadable) moveAside(location.storePath(), stamp);
    if (backup.state == ReadState::unreadable) moveAside(location.backupPath(), stamp);
    // Reached when at least one file was unreadable and neither gave a map. The files have been
    // moved first, so the requested save of the empty map does not overwrite them.
    result.saveAtOnce = true;
    return result;
}

// Without a key the JSON text is returned as it is. With one, each call seals under a new nonce,
// so the same text encodes differently each time.
QByteArray encode(const QByteArray& jsonText, const StoreKey& key) {
    if (!key) return jsonText;
    const store_cipher::Sealed sealed = store_cipher::seal(*key, jsonText);
    Json envelope = Json::object();
    envelope["nonce"] = sealed.nonce.toHex().toStdString();
    envelope["mac"] = sealed.mac.toHex().toStdString();
    envelope["cipherText"] = sealed.cipherText.toHex().toStdString();
    return QByteArray::fromStdString(envelope.dump());
}

QString save(const Location& location, const QByteArray& jsonText, const StoreKey& key) {
    if (QString failure = ensureFolder(location.folder); !failure.isEmpty()) return failure;
    FileLock lock(location.lockPath(), LOCK_EX);
    if (!lock.failure().isEmpty()) return lock.failure();
    if (!probe(SaveStage::begin, location.storePath())) return QStringLiteral("save stopped at its start");
    try {
        // The order matters: if the first replacement fails, the backup still holds the previous
        // map; if the second fails, the store is already new and the next load repairs the backup
        // from it.
        for (const QString& path : {location.storePath(), location.backupPath()})
            if (QString failure = replaceFile(path, encode(jsonText, key)); !failure.isEmpty()) return failure;
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    // The answer is ignored, as both files are already in place.
    probe(SaveStage::end, location.storePath());
    return {};
}

}  // namespace iw::store_file
