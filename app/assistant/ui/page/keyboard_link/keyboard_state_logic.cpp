/*
 * Runs one keyboard-sharing session. start() begins the clipboard poll, starts the link client and
 * then subscribes to window, link and network signals. These feed a few flags from which
 * recompute() derives whether sharing is active, and _stateChanged() passes the result to the
 * tablet. Key events enter through handleKey() and leave as key messages, while new clipboard text
 * goes out by UDP or, when long, by TCP. onClose() ends all of this, and coroutines still waiting
 * check for it or for the object's end before they go on.
 */
#include "assistant/ui/page/keyboard_link/keyboard_state_logic.h"

#include "assistant/ui/page/keyboard_link/constant.h"
#include "assistant/ui/page/keyboard_link/keyboard_link_logic.h"
#include "assistant/ui/page/keyboard_link/keyboard_platform.h"
#include "assistant/ui/page/keyboard_link/tcp_string_client.h"
#include "lib_base/alog.h"
#include "lib_base/guarded_context.h"
#include "window_manager/window_manager.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>

namespace iw::assistant::keyboard_link {
namespace {

// Compared with QString::size(), so it counts UTF-16 units and not bytes: 1000 units go straight
// to UDP, 1001 try TCP first.
constexpr qsizetype kMostInOneDatagram = 1000;

// A text a password manager marked secret stays on the PC.
bool clipboardIsSecret() {
    // A missing hint reads as an empty array and missing clipboard data as null; both count as not
    // secret.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->data(QStringLiteral("x-kde-passwordManagerHint")) == "secret";
}

}  // namespace

// The client gets a callback and not an address: linkLogic_ is declared after client_ and is not
// set yet at this point, so the callback may run only once construction is over. Each call then
// reads the current target.
KeyboardStateLogic::KeyboardStateLogic()
    : client_(state_, [this] { return targetIp(); }), linkLogic_(keyboardLinkLogic()) {}

KeyboardStateLogic::~KeyboardStateLogic() = default;

QString KeyboardStateLogic::targetIp() const { return linkLogic_->targetIp; }

void KeyboardStateLogic::onReady() { startDetached(start()); }

QCoro::Task<> KeyboardStateLogic::start() {
    QPointer<KeyboardStateLogic> self(this);
    poll_ = clock().createTimer();
    connect(poll_.get(), &Timer::timeout, this, [this] { startDetached(pollClipboard()); });
    poll_->startRepeating(std::chrono::seconds(1));
    KeyboardPlatform& platform = keyboardPlatform();
    // "en-GB" or "en-US" leaves the layout alone; "de-DE" asks for the switch.
    if (!platform.locale->getUserDefaultLocaleName().startsWith(QLatin1String("en"))) platform.layout->switchUSKeyboard();
    co_await client_.start();
    // The page may have closed during the wait. Connecting after onClose() would bring back the
    // subscriptions it had just cut.
    if (!self || closed_) co_return;
    if (client_.socket()) {
        try {
            // The flag after the address is false while sharing and true when it pauses or ends,
            // as _stateChanged() and onClose() show.
            sendKeyBoard(targetIp(), false, *client_.socket());
        } catch (const std::exception& error) {
            ALog(QStringLiteral("KeyboardState send error ") + QString::fromUtf8(error.what()), ALogMode::error);
        }
    }
    const wm::WindowManager* window = &wm::WindowManager::instance();
    connect(window, &wm::WindowManager::focused, this, &KeyboardStateLogic::onWindowFocus);
    connect(window, &wm::WindowManager::restored, this, &KeyboardStateLogic::onWindowRestore);
    connect(window, &wm::WindowManager::maximized, this, &KeyboardStateLogic::onWindowMaximize);
    connect(window, &wm::WindowManager::blurred, this, &KeyboardStateLogic::onWindowBlur);
    connect(window, &wm::WindowManager::minimized, this, &KeyboardStateLogic::onWindowMinimize);
    // Assumes a working network at the start, so a first report of "wifi" does not restart the
    // client that was just started.
    lastConnectivityResult_ = QStringLiteral("ethernet");
    connect(&state_, &LinkState::keyboardVisibleChanged, this, &KeyboardStateLogic::_stateChanged);
    connect(&state_, &LinkState::connectedChanged, this, &KeyboardStateLogic::_stateChanged);
    // Link state may have changed while the client was starting, before the two connections above
    // existed; this picks it up.
    recompute();
    connect(platform.connectivity.get(), &ConnectivitySource::changed, this,
            [this](const QString& kind) { startDetached(onConnectivity(kind)); });
}

void KeyboardStateLogic::setSharingActive(bool on) {
    if (sharingActive_ == on) return;
    sharingActive_ = on;
    emit sharingActiveChanged(on);
}

// All four conditions must hold: a focused window with a live link and a visible keyboard still
// gives false while sharing is held off. This only derives the flag and signals a change; telling
// the tablet is left to _stateChanged().
void KeyboardStateLogic::recompute() {
    setSharingActive(!sharingHeldOff_ && state_.keyboardVisible() && state_.connected() && windowFocused_);
}

void KeyboardStateLogic::holdSharingOff(bool held) {
    sharingHeldOff_ = held;
    recompute();
}

// Restoring a window can bring both a restore and a focus event; the second changes nothing and
// sends no further message.
void KeyboardStateLogic::setWindowFocused(bool focused) {
    if (windowFocused_ == focused) return;
    windowFocused_ = focused;
    _stateChanged();
}

void KeyboardStateLogic::onWindowEvent(const char* handler, bool focused) {
    ALog(QStringLiteral("KeyboardState ") + QLatin1String(handler) + QStringLiteral("()"));
    setWindowFocused(focused);
}

void KeyboardStateLogic::onWindowFocus() { onWindowEvent("onWindowFocus", true); }

void KeyboardStateLogic::onWindowRestore() { onWindowEvent("onWindowRestore", true); }

void KeyboardStateLogic::onWindowMaximize() { onWindowEvent("onWindowMaximize", true); }

void KeyboardStateLogic::onWindowBlur() { onWindowEvent("onWindowBlur", false); }

void KeyboardStateLogic::onWindowMinimize() { onWindowEvent("onWindowMinimize", false); }

// The flag is recomputed first because the message carries its inverse. A message goes out on each
// call, even if the flag kept its value. Send errors are caught here since this runs as a slot,
// and an exception must not escape into Qt's signal delivery.
void KeyboardStateLogic::_stateChanged() {
    recompute();
    if (!client_.socket()) return;
    try {
        sendKeyBoard(targetIp(), !sharingActive_, *client_.socket());
    } catch (const std::exception& error) {
        ALog(QStringLiteral("KeyboardState send error ") + QString::fromUtf8(error.what()), ALogMode::error);
    }
}

QCoro::Task<> KeyboardStateLogic::onConnectivity(QString kind) {
    QPointer<KeyboardStateLogic> self(this);
    ALog(QStringLiteral("KeyboardState initState()  connectivityResult ") + kind);
    const QString previous = lastConnectivityResult_;
    // Stored before the wait, so a report that arrives while the client restarts is compared with
    // this one. Only leaving "none" restarts: "none" to "wifi" does, "wifi" to "mobile" does
    // nothing.
    lastConnectivityResult_ = kind;
    if (previous == QLatin1String("none") && kind != previous) {
        co_await client_.start();
        if (!self) co_return;
        state_.setConnected(true);
    }
    if (kind == QLatin1String("none")) state_.setConnected(false);
}

// The result tells whether sharing was active, not whether a message was sent: an unmapped key is
// still reported as handled while sharing. The logical key is looked up first and the physical one
// only if that finds no code.
bool KeyboardStateLogic::handleKey(const QKeyEvent& event) {
    const bool handled = sharingActive_;
    const bool press = event.type() == QEvent::KeyPress;
    const bool release = event.type() == QEvent::KeyRelease;
    if (!press && !release) return false;
    std::optional<int> code;
    if (const QString logical = logicalKeyOf(event); !logical.isEmpty() && kLogicalKeyToAndroid().contains(logical)) {
        code = kLogicalKeyToAndroid().value(logical);
    }
    {
        KeyboardPlatform& platform = keyboardPlatform();
        // Lock and modifier state is updated before the early returns below, so keys without a
        // code or a target keep it current too.
        platform.locks->observe(event);
        KeyState& keys = keyState();
        keys.capsLockOn = platform.locks->isCapsLockActive();
        keys.numLockOn = platform.locks->isNumLockActive();
        const Qt::KeyboardModifiers modifiers = event.modifiers();
        keys.controlPressed = modifiers.testFlag(Qt::ControlModifier);
        keys.shiftPressed = modifiers.testFlag(Qt::ShiftModifier);
        keys.altPressed = modifiers.testFlag(Qt::AltModifier);
        keys.metaPressed = modifiers.testFlag(Qt::MetaModifier);
        // Qt has no modifier flag for Scroll Lock, so its held state follows the key's own press
        // and release.
        if (event.key() == Qt::Key_ScrollLock) keys.scrollLockHeld = press;
    }
    if (!code) {
        const QString physical = physicalKeyOfX11(event.nativeScanCode());
        if (!physical.isEmpty() && kPhysicalKeyToAndroid().contains(physical)) code = kPhysicalKeyToAndroid().value(physical);
    }
    if (!code || targetIp().isEmpty()) return handled;
    // Codes 3 to 279 pass; 2 and 280 are logged and dropped.
    if (*code < 3 || *code > 279) {
        ALog(QStringLiteral("illegal keyCode ") + QString::number(*code), ALogMode::error);
        return handled;
    }
    // Only a press calls wrapState(); a release is sent with metaState as it stands.
    if (press) wrapState();
    if (!client_.socket()) return handled;
    const QString message = QString::fromLatin1(keyMessage(*code, press, keyState().metaState));
    try {
        sendKeyBoard(targetIp(), false, *client_.socket(), &message);
    } catch (const std::exception& error) {
        ALog(QStringLiteral("KeyboardState key send error ") + QString::fromUtf8(error.what()), ALogMode::error);
    }
    return handled;
}

// Runs on each timer tick. A secret text returns before it is recorded, so the same text copied
// later without the mark is still sent.
QCoro::Task<> KeyboardStateLogic::pollClipboard() {
    if (closed_ || clipboardIsSecret()) co_return;
    const QString text = QGuiApplication::clipboard()->text();
    if (state_.lastClipboardText == text) co_return;
    // Recorded before sending, because a transfer may outlast the one-second tick and would
    // otherwise start again. An empty clipboard is recorded but not sent, so copying "abc",
    // clearing and copying "abc" again sends it twice.
    state_.lastClipboardText = text;
    if (!text.isEmpty()) co_await _sendClipboardContent(text);
}

QCoro::Task<> KeyboardStateLogic::_sendClipboardContent(QString text) {
    QPointer<KeyboardStateLogic> self(this);
    const QString host = targetIp();
    if (host.isEmpty()) {
        ALog(QStringLiteral("目标IP为空，无法发送剪贴板内容"), ALogMode::error);
        co_return;
    }
    try {
        if (text.size() <= kMostInOneDatagram) {
            _sendViaUdp(text);
            co_return;
        }
        ALog(QStringLiteral("使用TCP传输剪贴板内容，长度: ") + QString::number(text.size()));
        // TCP is probed first, and UDP takes over both when the probe fails and when the transfer
        // does. Each wait is followed by a check of self, since _sendViaUdp() needs the object;
        // the progress callback captures nothing and can run without it.
        const bool reachable = co_await TcpStringClient::checkConnection(host);
        if (!self) co_return;
        if (!reachable) {
            ALog(QStringLiteral("TCP连接不可用，使用UDP传输"), ALogMode::warning);
            _sendViaUdp(text);
            co_return;
        }
        const bool sent = co_await TcpStringClient::sendString(host, text, [](qint64 done, qint64 total) {
            ALog(QStringLiteral("TCP传输进度: ") + QString::number(done) + QStringLiteral("/") + QString::number(total) + QStringLiteral(" 字节"));
        });
        if (!self) co_return;
        if (sent) {
            ALog(QStringLiteral("TCP传输剪贴板内容成功"));
        } else {
            ALog(QStringLiteral("TCP传输失败，尝试使用UDP"), ALogMode::warning);
            _sendViaUdp(text);
        }
    } catch (const std::exception& error) {
        ALog(QStringLiteral("发送剪贴板内容失败: ") + QString::fromUtf8(error.what()), ALogMode::error);
    }
}

// Does not catch what sendKeyBoard() throws; _sendClipboardContent() does that, and any other
// caller has to do the same.
void KeyboardStateLogic::_sendViaUdp(const QString& text) {
    if (!client_.socket()) {
        ALog(QStringLiteral("UDP socket不可用，无法发送内容"), ALogMode::error);
        return;
    }
    ALog(QStringLiteral("使用UDP传输剪贴板内容，长度: ") + QString::number(text.size()));
    sendKeyBoard(targetIp(), false, *client_.socket(), &text);
}

// closed_ is set first so that a waiting start() and a late poll give up. The window manager and
// the platform set outlive this object, so their signals are cut here and not left to the
// destructor. The closing message needs the socket, which is why client_.stop() comes last.
void KeyboardStateLogic::onClose() {
    closed_ = true;
    poll_.reset();
    disconnect(&wm::WindowManager::instance(), nullptr, this, nullptr);
    if (client_.socket()) {
        try {
            sendKeyBoard(targetIp(), true, *client_.socket());
        } catch (const std::exception& error) {
            ALog(QStringLiteral("KeyboardState send error ") + QString::fromUtf8(error.what()), ALogMode::error);
        }
    }
    disconnect(keyboardPlatform().connectivity.get(), nullptr, this, nullptr);
    state_.setConnected(false);
    state_.setKeyboardVisible(false);
    client_.stop();
}

void keyboardStateBinding() {
    DependencyRegistry::instance().lazyPut<KeyboardStateLogic>([] { return std::make_shared<KeyboardStateLogic>(); });
}

}  // namespace iw::assistant::keyboard_link
