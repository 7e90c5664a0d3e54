#include "host_win32/shellui_window.h"

#include "host_core/plugin_order.h"
#include "host_win32/hand_over.h"
#include "host_win32/window_snapshot.h"

namespace iw::host {
namespace {

constexpr WPARAM kSystemCommandMask = 0xFFF0;

template <std::size_t Count>
void registerAll(ViewEngine& engine, const std::array<std::string_view, Count>& registrationNames) {
    for (const std::string_view name : registrationNames) engine.RegisterPlugin(name);
}

}  // namespace

void RegisterPlugins(ViewEngine& engine) { registerAll(engine, kMainWindowPlugins); }

void RegisterSubWindowPlugins(ViewEngine& engine) { registerAll(engine, kSubWindowPlugins); }

void OnSubWindowCreated(ViewController* controller) {
    if (ViewEngine* engine = controller->engine()) RegisterSubWindowPlugins(*engine);
}

ShelluiWindow::ShelluiWindow(EngineProject project, ViewControllerFactory makeController,
                             std::shared_ptr<const MonitorProvider> monitors)
    : project_(std::move(project)), makeController_(std::move(makeController)), monitors_(std::move(monitors)) {}

ShelluiWindow::~ShelluiWindow() {
    channel_.reset();
    controller_.reset();
}

bool ShelluiWindow::OnWindowCreated() {
    Win32Window::OnWindowCreated();
    RECT client{};
    GetClientRect(GetHandle(), &client);
    controller_.reset();
    controller_ = makeController_(client.right - client.left, client.bottom - client.top, project_);
    ViewEngine* engine = controller_ ? controller_->engine() : nullptr;
    if (!engine || !controller_->view()) return false;
    RegisterPlugins(*engine);
    SetSubWindowCreatedCallback(&OnSubWindowCreated);
    AttachContent(controller_->view());
    ShowNormal();
    controller_->ForceRedraw();
    channel_ = std::make_unique<MethodChannel>(*engine, kWindowChannelName);
    return true;
}

void ShelluiWindow::OnWindowDestroyed() {
    // The channel lives on the engine: it goes first.
    channel_.reset();
    controller_.reset();
}

LRESULT ShelluiWindow::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (controller_) {
        if (const std::optional<LRESULT> result = controller_->HandleTopLevelWindowProc(window, message, wparam, lparam))
            return *result;
    }
    switch (message) {
    case WM_MOVE:
        if (!IsIconic(window) && !IsZoomed(window)) SaveWindowPlacement(*monitors_, window);
        break;
    case WM_CLOSE:
        SaveWindowPlacement(*monitors_, window);
        break;
    case WM_SIZE:
        if (wparam != SIZE_MINIMIZED && wparam != SIZE_MAXIMIZED) SaveWindowPlacement(*monitors_, window);
        break;
    case WM_FONTCHANGE:
        if (controller_ && controller_->engine()) controller_->engine()->ReloadSystemFonts();
        break;
    case WM_COPYDATA:
        if (const std::optional<std::string> text = HandOverText(reinterpret_cast<const COPYDATASTRUCT*>(lparam));
            text && channel_)
            channel_->InvokeMethod("receiveFilePath", *text);
        break;
    case WM_SYSCOMMAND:
        if ((wparam & kSystemCommandMask) == SC_CLOSE) {
            SaveWindowPlacement(*monitors_, window);
            ShowWindow(window, SW_HIDE);
            return 0;
        }
        break;
    default:
        break;
    }
    return Win32Window::HandleMessage(window, message, wparam, lparam);
}

}  // namespace iw::host
