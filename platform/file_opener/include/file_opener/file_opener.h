#pragma once
// Opens a file with the desktop's default application. SystemFileOpener runs "xdg-open" with
// the path as its one argument (never through a shell) and tells the outcome by the checks
// before it and the program's exit code. The process uses fileOpener(); tests install a
// recording opener. UI thread only.

#include <QString>
#include <qcoro/qcorotask.h>

namespace iw::file_opener {

enum class ResultType { done, noAppToOpen, fileNotFound, permissionDenied, error };

// "done", "noAppToOpen", "fileNotFound", "permissionDenied", "error".
QString resultTypeName(ResultType type);

struct OpenResult {
    ResultType type = ResultType::done;
    QString message;
};

class FileOpener {
public:
    virtual ~FileOpener() = default;
    virtual QCoro::Task<OpenResult> open(QString path) = 0;
};

class SystemFileOpener final : public FileOpener {
public:
    // The program is "xdg-open" unless another is named (its exit codes read the same way).
    explicit SystemFileOpener(QString program = QStringLiteral("xdg-open")) : program_(std::move(program)) {}
    // No file → fileNotFound; not readable → permissionDenied; exit 3 (no application for the
    // kind) → noAppToOpen; any other failure → error.
    QCoro::Task<OpenResult> open(QString path) override;

private:
    QString program_;
};

// The process's opener: the system's unless a test installed another (nullptr restores it).
FileOpener& fileOpener();
void setFileOpener(FileOpener* opener);

}  // namespace iw::file_opener
