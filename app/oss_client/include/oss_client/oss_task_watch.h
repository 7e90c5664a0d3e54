#pragma once
// Listens to one task's event channel while it exists: every event goes to the handler, and
// the first final event (or an earlier finish()) becomes the task's result. UI thread only.

#include "oss_client/oss_result.h"

#include <QObject>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace iw::oss {

class OssTaskWatch final : public QObject {
    Q_OBJECT
public:
    OssTaskWatch(QString taskId, std::function<void(const OssResult& event)> onEvent);
    ~OssTaskWatch() override;

    // Ends the wait with this result unless the task ended already, and stops listening.
    void finish(OssResult result);
    // The first final result; waits for it when it has not come yet.
    QCoro::Task<OssResult> finalResult();

signals:
    void finished();

private:
    void stopListening();

    QString taskId_;
    std::optional<int> subscription_;
    std::optional<OssResult> result_;
};

}  // namespace iw::oss
