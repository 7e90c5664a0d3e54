/*
 * Builds, prints and hashes the value that describes one sync operation, and prints its progress.
 * The with-functions return a changed copy and leave their object as it was. Both printed forms
 * pass paths through logSafe before they reach a log.
 */
#include "new_sync/task/file_operation.h"

#include "lib_base/log_safe.h"

#include <array>

namespace iw::file_sync {
namespace {

QString orNull(const std::optional<QString>& text) { return text.value_or(QStringLiteral("null")); }

}  // namespace

QString operationTypeText(OperationType type) {
    // Indexed by the enum's numeric value, so the order here must follow the enumerators: value 4
    // prints as "upload".
    static constexpr std::array<const char*, 9> names{"scanList", "scanFile", "fetchList", "createFolder", "upload",
                                                      "download", "copy",     "move",      "delete"};
    return QStringLiteral("OperationType.") + QString::fromLatin1(names[static_cast<std::size_t>(type)]);
}

QString operationSourceText(OperationSource source) {
    return source == OperationSource::local ? QStringLiteral("OperationSource.local") : QStringLiteral("OperationSource.cloud");
}

FileOperation FileOperation::withFromPath(const QString& fromPath) const {
    return FileOperation(operationType_, source_, path_, fromPath, serverId_);
}

FileOperation FileOperation::withServerId(const std::optional<QString>& serverId) const {
    return FileOperation(operationType_, source_, path_, fromPath_, serverId);
}

QString FileOperation::toString() const {
    // One arg call with all five texts fills the placeholders in a single pass, so a path that
    // itself holds "%1" is not substituted again.
    return logSafe(QStringLiteral("FileOperation(operationType: %1, source: %2, path: %3, fromPath: %4, serverId: %5)")
                       .arg(operationTypeText(operationType_), operationSourceText(source_), path_, orNull(fromPath_), orNull(serverId_)));
}

size_t qHash(const FileOperation& operation, size_t seed) {
    QtPrivate::QHashCombine combine;
    seed = combine(seed, static_cast<int>(operation.operationType()));
    seed = combine(seed, static_cast<int>(operation.source()));
    seed = combine(seed, operation.path());
    seed = combine(seed, orNull(operation.fromPath()));
    // orNull gives an absent path and a path spelled "null" the same text; hashing has_value too
    // keeps the two apart.
    seed = combine(seed, operation.fromPath().has_value());
    seed = combine(seed, orNull(operation.serverId()));
    return combine(seed, operation.serverId().has_value());
}

QString FileOperationProgress::toString() const {
    return logSafe(operation.path()) + u' ' + QString::number(progress) + u'/' + QString::number(max);
}

}  // namespace iw::file_sync
