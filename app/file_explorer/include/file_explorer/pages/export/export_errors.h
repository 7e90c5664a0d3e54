#pragma once
// The outcome of an export batch and the errors that end one.

#include "core/iw_error.h"
#include "document/doc/utils/export_string.h"

#include <QString>

namespace iw::file_explorer {

// The outcome of a batch: on success the paths written, one per selected file in the order of
// the selection, joined with "\n"; on failure the error text.
struct ExportResult {
    bool success = false;
    QString message;

    bool operator==(const ExportResult&) const = default;
};

// An export refused or failed; the message is mostly a translated text, at times the literal
// "unknown" or nothing.
class NoteExportException : public IwError {
public:
    explicit NoteExportException(QString message) : IwError(message), message_(std::move(message)) {}
    const QString& message() const noexcept { return message_; }

private:
    QString message_;
};

// The password of an encrypted document was not given.
class CancelException : public IwError {
public:
    CancelException() : IwError(std::string("CancelException")) {}
};

using document::utils::PageRangeFormatError;

}  // namespace iw::file_explorer
