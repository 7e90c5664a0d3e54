#pragma once
// The direct transfer page's controller, registered while that page exists: the paths shared
// with the tablet, which a new share replaces.

#include "lib_base/dependency_registry.h"

#include <QObject>
#include <QStringList>

namespace iw::assistant {

class DirectTransferLogic final : public QObject, public Lifecycle {
    Q_OBJECT
public:
    explicit DirectTransferLogic(QStringList sharePaths = {}) : sharePaths_(std::move(sharePaths)) {}

    const QStringList& sharePaths() const { return sharePaths_; }
    void reloadSharePath(QStringList paths) {
        sharePaths_ = std::move(paths);
        emit sharePathsChanged();
    }

signals:
    void sharePathsChanged();

private:
    QStringList sharePaths_;
};

}  // namespace iw::assistant
