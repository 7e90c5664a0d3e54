#pragma once
// The messages between the note windows of the multi-window host: this window's handler of
// the calls other windows send it, and calls sent to another window without waiting.

#include <QJsonValue>
#include <QString>

#include <functional>

namespace iw::note {

// The method name, its arguments and the sending window's id.
using WindowsMethodCallback = std::function<void(const QString& method, const QJsonValue& args, int fromWindowId)>;

class WindowsRepository {
public:
    virtual ~WindowsRepository() = default;
    // Replaces this window's handler.
    virtual void setWindowsMethodCallback(WindowsMethodCallback handler) = 0;
    // Sends the call to window `windowId`; its answer and a missing window are not looked at.
    virtual void invokeMethod(int windowId, const QString& method, const QJsonValue& args) = 0;
};

}  // namespace iw::note
