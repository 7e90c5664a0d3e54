#include "host_win32/win32_window.h"

#include "host_win32/window_theme.h"

#include <utility>

namespace iw::host {
namespace {

// Window objects alive in the process, and whether the class is registered: the class goes
// with the last object.
int liveWindowObjects = 0;
bool classRegistered = false;

constexpr int kProgramIcon = 101;

void unregisterHostWindowClass() {
    UnregisterClassW(kWindowClassName, GetModuleHandleW(nullptr));
    classRegistered = false;
}

// Scales the title bar and frame with the monitor's DPI where the system has the call.
void enableNonClientDpiScaling(HWND window) {
    HMODULE user32 = LoadLibraryW(L"User32.dll");
    if (!user32) return;
    using EnableNonClientDpiScalingCall = BOOL(WINAPI*)(HWND);
    if (FARPROC found = GetProcAddress(user32, "EnableNonClientDpiScaling"))
        reinterpret_cast<EnableNonClientDpiScalingCall>(reinterpret_cast<void*>(found))(window);
    FreeLibrary(user32);
}

}  // namespace

const wchar_t* RegisterHostWindowClass() {
    if (!classRegistered) {
        WNDCLASSW windowClass{};
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = &Win32Window::WindowProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(kProgramIcon));
        windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
        windowClass.lpszClassName = kWindowClassName;
        RegisterClassW(&windowClass);
        classRegistered = true;
    }
    return kWindowClassName;
}

Win32Window::Win32Window() { ++liveWindowObjects; }

Win32Window::~Win32Window() {
    --liveWindowObjects;
    Teardown();
}

bool Win32Window::OpenWindow(const wchar_t* title, int x, int y, int width, int height) {
    Teardown();
    HWND window = CreateWindowExW(0, RegisterHostWindowClass(), title, WS_OVERLAPPEDWINDOW, x, y, width, height,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (!window) return false;
    UpdateTheme(window);
    return OnWindowCreated();
}

void Win32Window::Teardown() {
    OnWindowDestroyed();
    content_ = nullptr;
    if (HWND window = std::exchange(window_, nullptr)) DestroyWindow(window);
    if (liveWindowObjects == 0 && classRegistered) unregisterHostWindowClass();
}

void Win32Window::AttachContent(HWND content) {
    content_ = content;
    SetParent(content, window_);
    fitContent();
    SetFocus(content);
}

bool Win32Window::ShowNormal() { return ShowWindow(window_, SW_SHOWNORMAL); }

void Win32Window::SetQuitOnDestroy(bool quitOnDestroy) { quitOnDestroy_ = quitOnDestroy; }

LRESULT CALLBACK Win32Window::WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        enableNonClientDpiScaling(window);
        self->window_ = window;
        return DefWindowProcW(window, message, wparam, lparam);
    }
    if (auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
        return self->HandleMessage(window, message, wparam, lparam);
    return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_DESTROY:
        window_ = nullptr;
        Teardown();
        if (quitOnDestroy_) PostQuitMessage(0);
        return 0;
    case WM_SIZE:
        fitContent();
        return 0;
    case WM_ACTIVATE:
        if (content_) SetFocus(content_);
        return 0;
    case WM_DPICHANGED: {
        const RECT* suggested = reinterpret_cast<const RECT*>(lparam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        UpdateTheme(window);
        return 0;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

bool Win32Window::OnWindowCreated() { return true; }

void Win32Window::OnWindowDestroyed() {}

void Win32Window::fitContent() const {
    if (!content_) return;
    RECT client{};
    GetClientRect(window_, &client);
    MoveWindow(content_, client.left, client.top, client.right - client.left, client.bottom - client.top, TRUE);
}

}  // namespace iw::host
