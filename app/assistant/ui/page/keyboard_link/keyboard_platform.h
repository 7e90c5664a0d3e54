#pragma once
// What the keyboard page asks of the system, each behind a small interface with its Linux
// form: the lock keys' toggle state, the user's locale name, the switch to the US layout and
// the kind of network connection. UI thread.

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QKeyEvent;

namespace iw::assistant::keyboard_link {

// Caps Lock and Num Lock toggles, brought up to date by every key event. The Linux form reads
// the X server's lock indicators when the program runs on X; elsewhere (or when the server
// cannot tell) it counts the toggles it sees in key events, starting from off.
class KeyLockState {
public:
    virtual ~KeyLockState() = default;
    virtual void observe(const QKeyEvent& event) = 0;
    virtual bool isCapsLockActive() const = 0;
    virtual bool isNumLockActive() const = 0;
};

// The user's default locale name (such as "en-US"); "Unknown" when there is none.
class UserLocale {
public:
    virtual ~UserLocale() = default;
    virtual QString getUserDefaultLocaleName() const = 0;
};

// Makes the US layout the input layout of the process. The Linux form only logs: the desktop
// owns the layout there.
class KeyboardLayoutSwitch {
public:
    virtual ~KeyboardLayoutSwitch() = default;
    virtual void switchUSKeyboard() = 0;
};

// The kind of network connection: "none" or another kind; without a backend always "ethernet".
class ConnectivitySource : public QObject {
    Q_OBJECT
public:
    virtual QString current() const = 0;
signals:
    void changed(const QString& kind);
};

struct KeyboardPlatform {
    std::shared_ptr<KeyLockState> locks;
    std::shared_ptr<UserLocale> locale;
    std::shared_ptr<KeyboardLayoutSwitch> layout;
    std::shared_ptr<ConnectivitySource> connectivity;
};

// The forms of this system; tests install their own.
KeyboardPlatform& keyboardPlatform();

}  // namespace iw::assistant::keyboard_link
