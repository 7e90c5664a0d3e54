#pragma once
// The three services the shell hands to the named-callback registry, so that packages reach
// the file opener, the file sync and the to-do sync without linking to them.

#include <QString>
#include <qcoro/qcorotask.h>

namespace iw {

class IFileOpenService {
public:
    virtual ~IFileOpenService() = default;
    // Opens the file at the path relative to the user's sync folder, at the given page.
    virtual QCoro::Task<> open(const QString& relativePath, int page) = 0;
    // Forgets an open that has not happened yet.
    virtual void cancelBeforeOpen() = 0;
};

// Stands by while no file-open service is set: open fails with NotImplementedError.
class EmptyFileOpenService final : public IFileOpenService {
public:
    QCoro::Task<> open(const QString& relativePath, int page) override;
    void cancelBeforeOpen() override {}
};

class ISyncFileService {
public:
    virtual ~ISyncFileService() = default;
    // Starts a full sync of the user's files.
    virtual QCoro::Task<> startFileSync() = 0;
};

class ISyncTodoService {
public:
    virtual ~ISyncTodoService() = default;
    // Starts a sync of the user's to-dos.
    virtual QCoro::Task<> startTodoSync() = 0;
};

}  // namespace iw
