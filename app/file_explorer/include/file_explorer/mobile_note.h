#pragma once
// The file browser's file-open service of the named-callback registry: a path relative to the
// sync folder opens at the page through the file opener the shell hands in, started and not
// awaited. A path that leaves the sync folder opens nothing. cancelBeforeOpen has no effect.

#include "lib_base/file_open_services.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace iw::file_explorer {

using OpenFile = std::function<QCoro::Task<>(QString path, std::optional<int> pageNum)>;

class MobileNote final : public IFileOpenService {
public:
    explicit MobileNote(OpenFile openFile) : openFile_(std::move(openFile)) {}

    QCoro::Task<> open(const QString& relativePath, int page) override;
    void cancelBeforeOpen() override;

private:
    OpenFile openFile_;
};

}  // namespace iw::file_explorer
