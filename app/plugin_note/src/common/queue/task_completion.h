#pragma once
// The completion of one queued task, awaited by the caller of TaskQueue::addTask.

#include <QObject>
#include <QVariant>

namespace iw::note::detail {

class TaskCompletion : public QObject {
    Q_OBJECT
public:
    void settle(bool succeeded, const QVariant& outcome) {
        ok = succeeded;
        value = outcome;
        done = true;
        emit settled();
    }

    bool done = false;
    bool ok = false;
    QVariant value;  // the result, or the error text

signals:
    void settled();
};

}  // namespace iw::note::detail
