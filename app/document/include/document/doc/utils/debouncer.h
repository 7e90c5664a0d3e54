#pragma once
// Debounces actions by a text tag on iw::clock(): the last action asked under a tag runs once
// the tag has been quiet for its delay; tags are independent. Pending actions are dropped with
// the object. UI thread only.

#include "core/clock.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <map>
#include <memory>

namespace iw::document {

class Debouncer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~Debouncer() override;

    void debounce(const QString& tag, std::chrono::milliseconds delay, std::function<void()> action);
    void cancel(const QString& tag);
    void cancelAll();
    bool isPending(const QString& tag) const;

private:
    struct Pending {
        std::unique_ptr<Timer> timer;
        std::function<void()> action;
    };
    std::map<QString, Pending> pending_;
};

}  // namespace iw::document
