#pragma once
// The caller's side of one export worker: its reply port, the progress callback the worker's
// lists go to, and the result (its truth value, or false for "Export cancelled").

#include "document/doc/utils/export_utils.h"
#include "document/doc/utils/worker_port.h"

#include <QObject>

namespace iw::document {

inline constexpr const char* kExportCancelled = "Export cancelled";

class ExportReply : public QObject {
    Q_OBJECT
public:
    explicit ExportReply(ExportProgress progress);

    std::shared_ptr<WorkerPort::Channel> channel() const { return port_.channel(); }
    bool isSettled() const { return settled_; }
    bool result() const { return result_; }

signals:
    void settled();

private:
    void receive(const QVariant& message);
    void settle(bool result);

    WorkerPort port_;
    ExportProgress progress_;
    bool settled_ = false;
    bool result_ = false;
};

}  // namespace iw::document
