#pragma once
// What the file sync engine reports of one operation, as the overlay bridge reads it: its
// type, the local path it applies to and, for a move, the old path.

#include <QString>

#include <optional>

namespace iw::shell {

enum class OperationType { copy, createFolder, delete_, download, fetchList, move, scanFile, scanList, upload };

struct FileOperation {
    OperationType operationType = OperationType::upload;
    QString path;
    std::optional<QString> fromPath;
};

}  // namespace iw::shell
