#pragma once
// What a sync task reports it is doing: one FileOperation per scan, listing, folder creation,
// transfer, copy, move or delete, published with its progress as FileOperationProgress. The
// full sync also collects its moves as FileOperations and compares them by value.

#include <QHashFunctions>
#include <QString>

#include <functional>
#include <optional>

namespace iw::file_sync {

enum class OperationType { scanList, scanFile, fetchList, createFolder, upload, download, copy, move, delete_ };
// The side the operation is carried out on (a local deletion carried to the cloud is cloud).
enum class OperationSource { local, cloud };

QString operationTypeText(OperationType type);        // "OperationType.upload", "OperationType.delete"
QString operationSourceText(OperationSource source);  // "OperationSource.local"

// An immutable value; equality and hash over its five fields.
class FileOperation {
public:
    FileOperation(OperationType operationType, OperationSource source, QString path,
                  std::optional<QString> fromPath = std::nullopt, std::optional<QString> serverId = std::nullopt)
        : operationType_(operationType),
          source_(source),
          path_(std::move(path)),
          fromPath_(std::move(fromPath)),
          serverId_(std::move(serverId)) {}

    OperationType operationType() const { return operationType_; }
    OperationSource source() const { return source_; }
    // Root-relative in the single-file tasks, absolute in the cloud copy task.
    const QString& path() const { return path_; }
    // The earlier path of a move; for a deletion the path of the record or cloud entry.
    const std::optional<QString>& fromPath() const { return fromPath_; }
    const std::optional<QString>& serverId() const { return serverId_; }

    FileOperation withFromPath(const QString& fromPath) const;
    FileOperation withServerId(const std::optional<QString>& serverId) const;

    bool operator==(const FileOperation&) const = default;
    // "FileOperation(operationType: ..., source: ..., path: ..., fromPath: ..., serverId: ...)",
    // absent values as "null".
    QString toString() const;

private:
    OperationType operationType_;
    OperationSource source_;
    QString path_;
    std::optional<QString> fromPath_;
    std::optional<QString> serverId_;
};

size_t qHash(const FileOperation& operation, size_t seed = 0);

// A start is reported as -1 of -1, a transfer in bytes, a completion as 1 of 1.
struct FileOperationProgress {
    FileOperation operation;
    int progress = -1;
    int max = -1;
    // The operation's path, " ", progress, "/", max.
    QString toString() const;
};

}  // namespace iw::file_sync

template <>
struct std::hash<iw::file_sync::FileOperation> {
    size_t operator()(const iw::file_sync::FileOperation& operation) const { return iw::file_sync::qHash(operation); }
};
