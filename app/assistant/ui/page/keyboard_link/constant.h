#pragma once
// Key mapping of the keyboard link: PC keys to Android key codes by what a key means under the
// current layout (kLogicalKeyToAndroid) or by where it sits (kPhysicalKeyToAndroid), the
// Android meta state of the process-wide key state, and the datagram sender. UI thread.

#include <QHash>
#include <QString>

class QKeyEvent;
class QUdpSocket;

namespace iw::assistant::keyboard_link {

// Logical keys: a character key by its character ("a", "2", ","), a named key by its name
// ("Enter", "ShiftLeft"). Physical keys: positions by their code names ("KeyA", "Digit2").
const QHash<QString, int>& kLogicalKeyToAndroid();
const QHash<QString, int>& kPhysicalKeyToAndroid();

// The logical key of a Qt key event, empty when it has none the map could know.
QString logicalKeyOf(const QKeyEvent& event);
// The position of an X11 key code (evdev code + 8), empty when unknown.
QString physicalKeyOfX11(quint32 keyCode);

// The key state every keyboard page shares for the life of the process.
struct KeyState {
    bool capsLockOn = false;
    bool numLockOn = false;
    bool controlPressed = false;
    bool shiftPressed = false;
    bool altPressed = false;
    bool metaPressed = false;
    bool scrollLockHeld = false;
    int metaState = 0;
};
KeyState& keyState();

// Recomputes keyState().metaState from the seven values (Android KeyEvent meta bits).
void wrapState();

// One datagram to the tablet's keyboard port at ip: copy's UTF-8 bytes when given, else
// "CLOSE|49152|0" or "OPEN|49152|0". Throws IwError for an ip that is no numeric address.
void sendKeyBoard(const QString& ip, bool close, QUdpSocket& socket, const QString* copy = nullptr);

// The key message of an Android code: presses set 0x4000, releases 0x8000.
QByteArray keyMessage(int code, bool press, int metaState);

}  // namespace iw::assistant::keyboard_link
