#pragma once
// The file browser's own failures of file operations. Failures of the disk itself are
// iw::FileSystemError (with the errno); both are shown through toMessage (file_messages.h).

#include "core/iw_error.h"

#include <QString>

namespace iw::file_explorer {

// A refused file operation: the translated message and the path it names.
class FileException : public IwError {
public:
    FileException(QString message, QString path)
        : IwError(message + QStringLiteral(", path = '") + path + u'\''), message_(std::move(message)), path_(std::move(path)) {}
    const QString& message() const { return message_; }
    const QString& path() const { return path_; }

private:
    QString message_;
    QString path_;
};

// A URI of a scheme (or a "file:" URI of a place) no entity stands for.
class UnimplementedUriError : public IwError {
public:
    UnimplementedUriError() : IwError(std::string("un implement")) {}
};

}  // namespace iw::file_explorer
