#pragma once
// The file browser's file-open service of the named-callback registry: a path relative to the
// sync folder opens (its local copy when it names a cloud file) at the page, through the file
// opener the shell hands in. cancelBeforeOpen forgets an open that waits for its turn.

#include "lib_base/file_open_services.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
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
    // Counts opens; one that finds a newer count (or a cancel) when its turn comes is dropped.
    std::shared_ptr<int> generation_ = std::make_shared<int>(0);
};

}  // namespace iw::file_explorer
