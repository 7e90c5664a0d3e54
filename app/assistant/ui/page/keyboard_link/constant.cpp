#include "assistant/ui/page/keyboard_link/constant.h"

#include "assistant/model/net/tablet_link_ports.h"
#include "core/iw_error.h"

#include <QHostAddress>
#include <QKeyEvent>
#include <QUdpSocket>

namespace iw::assistant::keyboard_link {
namespace {

struct KeyCode {
    const char* physical;  // null for keys of the logical map only
    const char* logical;
    int code;
};

// Both maps: the key at that position, and the key that means it.
const KeyCode kBothMaps[] = {
    {"Digit0", "0", 7}, {"Digit1", "1", 8}, {"Digit2", "2", 9}, {"Digit3", "3", 10},
    {"Digit4", "4", 11}, {"Digit5", "5", 12}, {"Digit6", "6", 13}, {"Digit7", "7", 14},
    {"Digit8", "8", 15}, {"Digit9", "9", 16}, {"KeyA", "a", 29}, {"KeyB", "b", 30},
    {"KeyC", "c", 31}, {"KeyD", "d", 32}, {"KeyE", "e", 33}, {"KeyF", "f", 34},
    {"KeyG", "g", 35}, {"KeyH", "h", 36}, {"KeyI", "i", 37}, {"KeyJ", "j", 38},
    {"KeyK", "k", 39}, {"KeyL", "l", 40}, {"KeyM", "m", 41}, {"KeyN", "n", 42},
    {"KeyO", "o", 43}, {"KeyP", "p", 44}, {"KeyQ", "q", 45}, {"KeyR", "r", 46},
    {"KeyS", "s", 47}, {"KeyT", "t", 48}, {"KeyU", "u", 49}, {"KeyV", "v", 50},
    {"KeyW", "w", 51}, {"KeyX", "x", 52}, {"KeyY", "y", 53}, {"KeyZ", "z", 54},
    {"F1", "F1", 131}, {"F2", "F2", 132}, {"F3", "F3", 133}, {"F4", "F4", 134},
    {"F5", "F5", 135}, {"F6", "F6", 136}, {"F7", "F7", 137}, {"F8", "F8", 138},
    {"F9", "F9", 139}, {"F10", "F10", 140}, {"F11", "F11", 141}, {"F12", "F12", 142},
    {"Numpad0", "Numpad0", 144}, {"Numpad1", "Numpad1", 145}, {"Numpad2", "Numpad2", 146}, {"Numpad3", "Numpad3", 147},
    {"Numpad4", "Numpad4", 148}, {"Numpad5", "Numpad5", 149}, {"Numpad6", "Numpad6", 150}, {"Numpad7", "Numpad7", 151},
    {"Numpad8", "Numpad8", 152}, {"Numpad9", "Numpad9", 153}, {"GameButton1", "GameButton1", 188}, {"GameButton2", "GameButton2", 189},
    {"GameButton3", "GameButton3", 190}, {"GameButton4", "GameButton4", 191}, {"GameButton5", "GameButton5", 192}, {"GameButton6", "GameButton6", 193},
    {"GameButton7", "GameButton7", 194}, {"GameButton8", "GameButton8", 195}, {"GameButton9", "GameButton9", 196}, {"GameButton10", "GameButton10", 197},
    {"GameButton11", "GameButton11", 198}, {"GameButton12", "GameButton12", 199}, {"GameButton13", "GameButton13", 200}, {"GameButton14", "GameButton14", 201},
    {"GameButton15", "GameButton15", 202}, {"GameButton16", "GameButton16", 203}, {"ArrowUp", "ArrowUp", 19}, {"ArrowDown", "ArrowDown", 20},
    {"ArrowLeft", "ArrowLeft", 21}, {"ArrowRight", "ArrowRight", 22}, {"Select", "Select", 23}, {"AudioVolumeUp", "AudioVolumeUp", 24},
    {"AudioVolumeDown", "AudioVolumeDown", 25}, {"Power", "Power", 26}, {"Comma", ",", 55}, {"Period", ".", 56},
    {"AltLeft", "AltLeft", 57}, {"AltRight", "AltRight", 58}, {"ShiftLeft", "ShiftLeft", 59}, {"ShiftRight", "ShiftRight", 60},
    {"Tab", "Tab", 61}, {"Space", " ", 62}, {"LaunchMail", "LaunchMail", 65}, {"Enter", "Enter", 66},
    {"Backspace", "Backspace", 67}, {"Backquote", "`", 68}, {"Minus", "-", 69}, {"Equal", "=", 70},
    {"BracketLeft", "[", 71}, {"BracketRight", "]", 72}, {"Backslash", "\\", 73}, {"Semicolon", ";", 74},
    {"Quote", "'", 75}, {"Slash", "/", 76}, {"ContextMenu", "ContextMenu", 82}, {"BrowserSearch", "BrowserSearch", 84},
    {"MediaPlayPause", "MediaPlayPause", 85}, {"MediaStop", "MediaStop", 86}, {"MediaTrackNext", "MediaTrackNext", 87}, {"MediaTrackPrevious", "MediaTrackPrevious", 88},
    {"MediaRewind", "MediaRewind", 89}, {"MediaFastForward", "MediaFastForward", 90}, {"PageUp", "PageUp", 92}, {"PageDown", "PageDown", 93},
    {"GameButtonA", "GameButtonA", 96}, {"GameButtonB", "GameButtonB", 97}, {"GameButtonC", "GameButtonC", 98}, {"GameButtonX", "GameButtonX", 99},
    {"GameButtonY", "GameButtonY", 100}, {"GameButtonLeft1", "GameButtonLeft1", 102}, {"GameButtonRight1", "GameButtonRight1", 103}, {"GameButtonLeft2", "GameButtonLeft2", 104},
    {"GameButtonRight2", "GameButtonRight2", 105}, {"GameButtonThumbLeft", "GameButtonThumbLeft", 106}, {"GameButtonThumbRight", "GameButtonThumbRight", 107}, {"GameButtonStart", "GameButtonStart", 108},
    {"GameButtonSelect", "GameButtonSelect", 109}, {"GameButtonMode", "GameButtonMode", 110}, {"Escape", "Escape", 111}, {"Delete", "Delete", 112},
    {"ControlLeft", "ControlLeft", 113}, {"ControlRight", "ControlRight", 114}, {"CapsLock", "CapsLock", 115}, {"ScrollLock", "ScrollLock", 116},
    {"MetaLeft", "MetaLeft", 117}, {"MetaRight", "MetaRight", 118}, {"Fn", "Fn", 119}, {"PrintScreen", "PrintScreen", 120},
    {"Pause", "Pause", 121}, {"Home", "Home", 122}, {"End", "End", 123}, {"Insert", "Insert", 124},
    {"BrowserForward", "BrowserForward", 125}, {"MediaPlay", "MediaPlay", 126}, {"MediaPause", "MediaPause", 127}, {"Close", "Close", 128},
    {"Eject", "Eject", 129}, {"MediaRecord", "MediaRecord", 130}, {"NumLock", "NumLock", 143}, {"NumpadDivide", "NumpadDivide", 154},
    {"NumpadMultiply", "NumpadMultiply", 155}, {"NumpadSubtract", "NumpadSubtract", 156}, {"NumpadAdd", "NumpadAdd", 157}, {"NumpadDecimal", "NumpadDecimal", 158},
    {"NumpadComma", "NumpadComma", 159}, {"NumpadEnter", "NumpadEnter", 160}, {"NumpadEqual", "NumpadEqual", 161}, {"NumpadParenLeft", "NumpadParenLeft", 162},
    {"NumpadParenRight", "NumpadParenRight", 163}, {"AudioVolumeMute", "AudioVolumeMute", 164}, {"Info", "Info", 165}, {"ChannelUp", "ChannelUp", 166},
    {"ChannelDown", "ChannelDown", 167}, {"ZoomIn", "ZoomIn", 168}, {"ZoomOut", "ZoomOut", 169}, {"BrowserFavorites", "BrowserFavorites", 174},
    {"ClosedCaptionToggle", "ClosedCaptionToggle", 175}, {"LaunchContacts", "LaunchContacts", 207}, {"LaunchCalendar", "LaunchCalendar", 208}, {"NonConvert", "NonConvert", 213},
    {"Convert", "Convert", 214}, {"IntlYen", "IntlYen", 216}, {"IntlRo", "IntlRo", 217}, {"LaunchAssistant", "LaunchAssistant", 219},
    {"BrightnessDown", "BrightnessDown", 220}, {"BrightnessUp", "BrightnessUp", 221}, {"Sleep", "Sleep", 223}, {"WakeUp", "WakeUp", 224},
    {"MediaLast", "MediaLast", 229}, {"ZoomToggle", "ZoomToggle", 255}, {"Help", "Help", 259}, {"Cut", "Cut", 277},
    {"Copy", "Copy", 278}, {"Paste", "Paste", 279},
};
// The logical map only: keys with no position of their own on a PC keyboard.
const KeyCode kLogicalOnly[] = {
    {nullptr, "GoHome", 3}, {nullptr, "GoBack", 4}, {nullptr, "Call", 5}, {nullptr, "EndCall", 6},
    {nullptr, "*", 17}, {nullptr, "#", 18}, {nullptr, "Camera", 27}, {nullptr, "Clear", 28},
    {nullptr, "Symbol", 63}, {nullptr, "LaunchWebBrowser", 64}, {nullptr, "@", 77}, {nullptr, "HeadsetHook", 79},
    {nullptr, "CameraFocus", 80}, {nullptr, "+", 81}, {nullptr, "Notification", 83}, {nullptr, "MicrophoneVolumeMute", 91},
    {nullptr, "ModeChange", 95}, {nullptr, "TV", 170}, {nullptr, "Guide", 172}, {nullptr, "DVR", 173},
    {nullptr, "Settings", 176}, {nullptr, "TVPower", 177}, {nullptr, "TVInput", 178}, {nullptr, "STBPower", 179},
    {nullptr, "STBInput", 180}, {nullptr, "AVRPower", 181}, {nullptr, "AVRInput", 182}, {nullptr, "ColorF0Red", 183},
    {nullptr, "ColorF1Green", 184}, {nullptr, "ColorF2Yellow", 185}, {nullptr, "ColorF3Blue", 186}, {nullptr, "AppSwitch", 187},
    {nullptr, "GroupNext", 204}, {nullptr, "MannerMode", 205}, {nullptr, "TV3DMode", 206}, {nullptr, "LaunchMusicPlayer", 209},
    {nullptr, "ZenkakuHankaku", 211}, {nullptr, "Eisu", 212}, {nullptr, "HiraganaKatakana", 215}, {nullptr, "KanjiMode", 218},
    {nullptr, "MediaAudioTrack", 222}, {nullptr, "Pairing", 225}, {nullptr, "MediaTopMenu", 226}, {nullptr, "NavigatePrevious", 260},
    {nullptr, "NavigateNext", 261}, {nullptr, "NavigateIn", 262}, {nullptr, "NavigateOut", 263}, {nullptr, "MediaSkipForward", 272},
    {nullptr, "MediaSkipBackward", 273}, {nullptr, "MediaStepForward", 274}, {nullptr, "MediaStepBackward", 275},
};

// Linux input event codes of the keys with a position in the physical map (an X11 key code is
// the evdev code + 8).
const std::pair<int, const char*> kEvdevKeys[] = {
    {1, "Escape"}, {2, "Digit1"}, {3, "Digit2"}, {4, "Digit3"}, {5, "Digit4"}, {6, "Digit5"}, {7, "Digit6"}, {8, "Digit7"},
    {9, "Digit8"}, {10, "Digit9"}, {11, "Digit0"}, {12, "Minus"}, {13, "Equal"}, {14, "Backspace"}, {15, "Tab"},
    {16, "KeyQ"}, {17, "KeyW"}, {18, "KeyE"}, {19, "KeyR"}, {20, "KeyT"}, {21, "KeyY"}, {22, "KeyU"}, {23, "KeyI"},
    {24, "KeyO"}, {25, "KeyP"}, {26, "BracketLeft"}, {27, "BracketRight"}, {28, "Enter"}, {29, "ControlLeft"},
    {30, "KeyA"}, {31, "KeyS"}, {32, "KeyD"}, {33, "KeyF"}, {34, "KeyG"}, {35, "KeyH"}, {36, "KeyJ"}, {37, "KeyK"},
    {38, "KeyL"}, {39, "Semicolon"}, {40, "Quote"}, {41, "Backquote"}, {42, "ShiftLeft"}, {43, "Backslash"},
    {44, "KeyZ"}, {45, "KeyX"}, {46, "KeyC"}, {47, "KeyV"}, {48, "KeyB"}, {49, "KeyN"}, {50, "KeyM"}, {51, "Comma"},
    {52, "Period"}, {53, "Slash"}, {54, "ShiftRight"}, {55, "NumpadMultiply"}, {56, "AltLeft"}, {57, "Space"},
    {58, "CapsLock"}, {59, "F1"}, {60, "F2"}, {61, "F3"}, {62, "F4"}, {63, "F5"}, {64, "F6"}, {65, "F7"}, {66, "F8"},
    {67, "F9"}, {68, "F10"}, {69, "NumLock"}, {70, "ScrollLock"}, {71, "Numpad7"}, {72, "Numpad8"}, {73, "Numpad9"},
    {74, "NumpadSubtract"}, {75, "Numpad4"}, {76, "Numpad5"}, {77, "Numpad6"}, {78, "NumpadAdd"}, {79, "Numpad1"},
    {80, "Numpad2"}, {81, "Numpad3"}, {82, "Numpad0"}, {83, "NumpadDecimal"}, {87, "F11"}, {88, "F12"}, {89, "IntlRo"},
    {92, "Convert"}, {94, "NonConvert"}, {96, "NumpadEnter"}, {97, "ControlRight"}, {98, "NumpadDivide"},
    {99, "PrintScreen"}, {100, "AltRight"}, {102, "Home"}, {103, "ArrowUp"}, {104, "PageUp"}, {105, "ArrowLeft"},
    {106, "ArrowRight"}, {107, "End"}, {108, "ArrowDown"}, {109, "PageDown"}, {110, "Insert"}, {111, "Delete"},
    {113, "AudioVolumeMute"}, {114, "AudioVolumeDown"}, {115, "AudioVolumeUp"}, {116, "Power"}, {117, "NumpadEqual"},
    {119, "Pause"}, {121, "NumpadComma"}, {124, "IntlYen"}, {125, "MetaLeft"}, {126, "MetaRight"}, {127, "ContextMenu"},
    {133, "Copy"}, {135, "Paste"}, {137, "Cut"}, {138, "Help"}, {142, "Sleep"}, {143, "WakeUp"}, {155, "LaunchMail"},
    {163, "MediaTrackNext"}, {164, "MediaPlayPause"}, {165, "MediaTrackPrevious"}, {166, "MediaStop"},
    {167, "MediaRecord"}, {168, "MediaRewind"}, {179, "NumpadParenLeft"}, {180, "NumpadParenRight"},
    {183, "F13"}, {207, "MediaPlay"}, {201, "MediaPause"}, {208, "MediaFastForward"}, {217, "BrowserSearch"},
    {224, "BrightnessDown"}, {225, "BrightnessUp"}, {158, "BrowserBack"}, {159, "BrowserForward"},
    {156, "BrowserFavorites"}, {161, "Eject"}, {418, "ZoomIn"}, {419, "ZoomOut"}, {464, "Fn"},
};

// Named Qt keys by their logical names; keypad keys are told apart by the keypad modifier.
const std::pair<int, const char*> kNamedQtKeys[] = {
    {Qt::Key_Up, "ArrowUp"}, {Qt::Key_Down, "ArrowDown"}, {Qt::Key_Left, "ArrowLeft"}, {Qt::Key_Right, "ArrowRight"},
    {Qt::Key_Select, "Select"}, {Qt::Key_VolumeUp, "AudioVolumeUp"}, {Qt::Key_VolumeDown, "AudioVolumeDown"},
    {Qt::Key_PowerOff, "Power"}, {Qt::Key_Tab, "Tab"}, {Qt::Key_Backtab, "Tab"}, {Qt::Key_LaunchMail, "LaunchMail"},
    {Qt::Key_Return, "Enter"}, {Qt::Key_Enter, "Enter"}, {Qt::Key_Backspace, "Backspace"}, {Qt::Key_Menu, "ContextMenu"},
    {Qt::Key_Search, "BrowserSearch"}, {Qt::Key_MediaTogglePlayPause, "MediaPlayPause"}, {Qt::Key_MediaStop, "MediaStop"},
    {Qt::Key_MediaNext, "MediaTrackNext"}, {Qt::Key_MediaPrevious, "MediaTrackPrevious"}, {Qt::Key_AudioRewind, "MediaRewind"},
    {Qt::Key_AudioForward, "MediaFastForward"}, {Qt::Key_PageUp, "PageUp"}, {Qt::Key_PageDown, "PageDown"},
    {Qt::Key_Escape, "Escape"}, {Qt::Key_Delete, "Delete"}, {Qt::Key_CapsLock, "CapsLock"}, {Qt::Key_ScrollLock, "ScrollLock"},
    {Qt::Key_Print, "PrintScreen"}, {Qt::Key_Pause, "Pause"}, {Qt::Key_Home, "Home"}, {Qt::Key_End, "End"},
    {Qt::Key_Insert, "Insert"}, {Qt::Key_Forward, "BrowserForward"}, {Qt::Key_MediaPlay, "MediaPlay"},
    {Qt::Key_MediaPause, "MediaPause"}, {Qt::Key_Close, "Close"}, {Qt::Key_Eject, "Eject"}, {Qt::Key_MediaRecord, "MediaRecord"},
    {Qt::Key_NumLock, "NumLock"}, {Qt::Key_VolumeMute, "AudioVolumeMute"}, {Qt::Key_Info, "Info"},
    {Qt::Key_ChannelUp, "ChannelUp"}, {Qt::Key_ChannelDown, "ChannelDown"}, {Qt::Key_ZoomIn, "ZoomIn"},
    {Qt::Key_ZoomOut, "ZoomOut"}, {Qt::Key_Favorites, "BrowserFavorites"}, {Qt::Key_Muhenkan, "NonConvert"},
    {Qt::Key_Henkan, "Convert"}, {Qt::Key_yen, "IntlYen"}, {Qt::Key_MonBrightnessDown, "BrightnessDown"},
    {Qt::Key_MonBrightnessUp, "BrightnessUp"}, {Qt::Key_Sleep, "Sleep"}, {Qt::Key_WakeUp, "WakeUp"}, {Qt::Key_Help, "Help"},
    {Qt::Key_Cut, "Cut"}, {Qt::Key_Copy, "Copy"}, {Qt::Key_Paste, "Paste"}, {Qt::Key_Call, "Call"},
    {Qt::Key_Hangup, "EndCall"}, {Qt::Key_Camera, "Camera"}, {Qt::Key_CameraFocus, "CameraFocus"}, {Qt::Key_Clear, "Clear"},
    {Qt::Key_Back, "GoBack"}, {Qt::Key_HomePage, "GoHome"}, {Qt::Key_Mode_switch, "ModeChange"}, {Qt::Key_Settings, "Settings"},
    {Qt::Key_Zenkaku_Hankaku, "ZenkakuHankaku"}, {Qt::Key_Eisu_toggle, "Eisu"}, {Qt::Key_Hiragana_Katakana, "HiraganaKatakana"},
    {Qt::Key_Kanji, "KanjiMode"}, {Qt::Key_AudioCycleTrack, "MediaAudioTrack"}, {Qt::Key_TopMenu, "MediaTopMenu"},
    {Qt::Key_Guide, "Guide"}, {Qt::Key_Music, "LaunchMusicPlayer"}, {Qt::Key_Calendar, "LaunchCalendar"},
    {Qt::Key_WWW, "LaunchWebBrowser"}, {Qt::Key_Red, "ColorF0Red"}, {Qt::Key_Green, "ColorF1Green"},
    {Qt::Key_Yellow, "ColorF2Yellow"}, {Qt::Key_Blue, "ColorF3Blue"}, {Qt::Key_Execute, "Select"},
};

QHash<QString, int> buildMap(bool physical) {
    QHash<QString, int> map;
    for (const KeyCode& key : kBothMaps) map.insert(QString::fromUtf8(physical ? key.physical : key.logical), key.code);
    if (!physical) {
        for (const KeyCode& key : kLogicalOnly) map.insert(QString::fromUtf8(key.logical), key.code);
    }
    return map;
}

QString keypadName(int key) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return QStringLiteral("Numpad") + QString::number(key - Qt::Key_0);
    switch (key) {
    case Qt::Key_Slash: return QStringLiteral("NumpadDivide");
    case Qt::Key_Asterisk: return QStringLiteral("NumpadMultiply");
    case Qt::Key_Minus: return QStringLiteral("NumpadSubtract");
    case Qt::Key_Plus: return QStringLiteral("NumpadAdd");
    case Qt::Key_Period: return QStringLiteral("NumpadDecimal");
    case Qt::Key_Comma: return QStringLiteral("NumpadComma");
    case Qt::Key_Enter: return QStringLiteral("NumpadEnter");
    case Qt::Key_Equal: return QStringLiteral("NumpadEqual");
    case Qt::Key_ParenLeft: return QStringLiteral("NumpadParenLeft");
    case Qt::Key_ParenRight: return QStringLiteral("NumpadParenRight");
    default: return {};
    }
}

}  // namespace

const QHash<QString, int>& kLogicalKeyToAndroid() {
    static const QHash<QString, int> map = buildMap(false);
    return map;
}

const QHash<QString, int>& kPhysicalKeyToAndroid() {
    static const QHash<QString, int> map = buildMap(true);
    return map;
}

QString logicalKeyOf(const QKeyEvent& event) {
    const int key = event.key();
    if (event.modifiers().testFlag(Qt::KeypadModifier)) {
        if (const QString name = keypadName(key); !name.isEmpty()) return name;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return QStringLiteral("F") + QString::number(key - Qt::Key_F1 + 1);
    // Modifier keys have a side only by their position.
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta || key == Qt::Key_AltGr) return {};
    for (const auto& [qtKey, name] : kNamedQtKeys) {
        if (qtKey == key) return QString::fromLatin1(name);
    }
    if (key >= 0x20 && key <= 0xff) return QString(QChar(key)).toLower();
    return {};
}

QString physicalKeyOfX11(quint32 keyCode) {
    static const QHash<quint32, QString> positions = [] {
        QHash<quint32, QString> made;
        for (const auto& [evdev, name] : kEvdevKeys) made.insert(static_cast<quint32>(evdev + 8), QString::fromLatin1(name));
        return made;
    }();
    return positions.value(keyCode);
}

KeyState& keyState() {
    static KeyState state;
    return state;
}

void wrapState() {
    KeyState& state = keyState();
    int meta = state.metaState & ~0x4;
    const std::pair<bool, int> bits[] = {
        {state.shiftPressed, 0x1},      {state.altPressed, 0x2},        {state.controlPressed, 0x1000},
        {state.metaPressed, 0x10000},   {state.capsLockOn, 0x100000},   {state.numLockOn, 0x200000},
        {state.scrollLockHeld, 0x400000},
    };
    for (const auto& [on, bit] : bits) meta = on ? (meta | bit) : (meta & ~bit);
    state.metaState = meta;
}

QByteArray keyMessage(int code, bool press, int metaState) {
    const int wire = (code & ~0xC000) | (press ? 0x4000 : 0x8000);
    return (press ? QByteArrayLiteral("KEY_DOWN_EVENT|") : QByteArrayLiteral("KEY_UP_EVENT|")) + QByteArray::number(wire) + '|' +
           QByteArray::number(metaState);
}

void sendKeyBoard(const QString& ip, bool close, QUdpSocket& socket, const QString* copy) {
    const QHostAddress address(ip);
    if (address.isNull()) throw IwError(QStringLiteral("Invalid argument(s): not a numeric address: ") + ip);
    const QByteArray payload = copy ? copy->toUtf8() : (close ? QByteArrayLiteral("CLOSE|49152|0") : QByteArrayLiteral("OPEN|49152|0"));
    if (socket.writeDatagram(payload, address, tabletLinkPorts().keyboard) < 0) {
        throw IwError(QStringLiteral("SocketException: ") + socket.errorString());
    }
}

}  // namespace iw::assistant::keyboard_link
