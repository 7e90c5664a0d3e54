/*
 * Gives the value that cloud calls return its log text, its copy with changes, and the path of its
 * file on disk. Fields are optional, and an absent one is handled differently in each: printed as
 * "null", kept from the current value, or refused with an exception.
 */
#include "new_sync/net/cloud_result.h"

#include "core/iw_error.h"
#include "lib_base/log_safe.h"
#include "new_sync/utils/sync_paths.h"

namespace iw::file_sync {
namespace {

QString textOf(const std::optional<QString>& value) { return value ? *value : QStringLiteral("null"); }
QString textOf(const std::optional<qint64>& value) { return value ? QString::number(*value) : QStringLiteral("null"); }
QString textOf(const std::optional<bool>& value) {
    return value ? (*value ? QStringLiteral("true") : QStringLiteral("false")) : QStringLiteral("null");
}

// An empty replacement means "keep", so copyWith can change a field but cannot clear one.
template <class T>
std::optional<T> either(std::optional<T> replacement, const std::optional<T>& current) {
    return replacement ? std::move(replacement) : current;
}

}  // namespace

// The texts go into one arg call, which fills the places in a single pass: a "%1" inside a file
// name stays as it is.
QString CloudResult::toString() const {
    return logSafe(QStringLiteral("CloudResult{serverId: %1, path: %2, name: %3, md5: %4, size: %5, isFile: %6}")
        .arg(textOf(serverId), textOf(path), textOf(name), textOf(md5), textOf(size), textOf(isFile)));
}

CloudResult CloudResult::copyWith(std::optional<QString> serverId, std::optional<QString> path, std::optional<QString> name,
                                  std::optional<QString> md5, std::optional<qint64> size, std::optional<bool> isFile) const {
    // The parameters hide the members of the same name, so this-> is needed to reach the current
    // values.
    return CloudResult{either(std::move(serverId), this->serverId), either(std::move(path), this->path),
                       either(std::move(name), this->name),         either(std::move(md5), this->md5),
                       either(size, this->size),                    either(isFile, this->isFile)};
}

QString PathCloudResult::filePath(const CloudResult& entry) {
    // A result without a path has no place on disk, so it throws before the empty optional is
    // read.
    if (!entry.path) throw IwError(std::string("Null check operator used on a null value: path"));
    return absolutePath(*entry.path);
}

}  // namespace iw::file_sync
