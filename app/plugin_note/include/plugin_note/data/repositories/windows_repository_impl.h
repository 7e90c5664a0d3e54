/*
 * Declares the WindowsRepository implementation: one method takes the handler for window messages,
 * the other addresses a message to a window by its id.
 */
#pragma once
// The window messages over the process's multi-window host.

#include <plugin_note/domain/repositories/windows_repository.h>

#include <memory>

namespace iw::note {

// Has no members, so the repository's pointer to it offers nothing to call.
class WindowsDataSource {};

class WindowsRepositoryImpl : public WindowsRepository {
public:
    explicit WindowsRepositoryImpl(std::shared_ptr<WindowsDataSource> source) : source_(std::move(source)) {}

    void setWindowsMethodCallback(WindowsMethodCallback handler) override;
    void invokeMethod(int windowId, const QString& method, const QJsonValue& args) override;

private:
    std::shared_ptr<WindowsDataSource> source_;
};

}  // namespace iw::note
