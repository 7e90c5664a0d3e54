#pragma once
// The file-drop listener on "file_open_handler": native code reports a dropped file as a file
// address ("onFileDropped" with {filepath}); the callback set here receives it.

#include "inkwarden_tandro/startup_services.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>

namespace iw::shell {

using FileDroppedCallback = std::function<void(const QString& fileAddress)>;

class FileOpenHandlerPlatform {
public:
    virtual ~FileOpenHandlerPlatform() = default;
    // The current listener, made at first use.
    static FileOpenHandlerPlatform& instance();
    virtual void setOnFileDroppedCallback(FileDroppedCallback callback) = 0;
};

class MethodChannelFileOpenHandler final : public FileOpenHandlerPlatform {
public:
    MethodChannelFileOpenHandler();
    void setOnFileDroppedCallback(FileDroppedCallback callback) override { callback_ = std::move(callback); }

private:
    FileDroppedCallback callback_;
};

class FileOpenHandler {
public:
    static void setOnFileDroppedCallback(FileDroppedCallback callback);
};

// The local path of a file address; throws IwError when the text is no file address.
QString localPathOfFileAddress(const QString& address);

// Installs the start-up's callback: back home, 500 ms, then the dropped file opens as a note, as
// a turn of the hand-over queue (hand_over_queue.h).
class FileDropHandler final : public IInstaller {
public:
    void install() override;
};

}  // namespace iw::shell
