#pragma once
// A top-level window of the program. It registers its window class once per process (and
// unregisters it when the last window object goes), routes the window's messages to
// HandleMessage, keeps one child window (the engine's view) over its whole client area and
// follows the user's light or dark app theme in the title bar. UI thread only.

#include <windows.h>

namespace iw::host {

inline constexpr wchar_t kWindowClassName[] = L"SHELLUI_RUNNER_WIN32_WINDOW";

class Win32Window {
public:
    Win32Window();
    // Tears the window down. A derived window releases what it holds in its own destructor: the
    // messages of the destruction reach only this base's HandleMessage.
    virtual ~Win32Window();
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // Creates the window with the title at the origin and size, used as they are (physical
    // pixels); true when the window and its content were made (OnWindowCreated).
    bool OpenWindow(const wchar_t* title, int x, int y, int width, int height);
    // OnWindowDestroyed, then the window destroyed if it still exists; the class is unregistered
    // when no window object remains.
    void Teardown();
    // Makes the child window the content: over the whole client area, with the keyboard focus.
    void AttachContent(HWND content);
    bool ShowNormal();
    // Whether the window's destruction ends the thread's message loop (PostQuitMessage(0)).
    void SetQuitOnDestroy(bool quitOnDestroy);
    HWND GetHandle() const { return window_; }

    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

protected:
    virtual LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    virtual bool OnWindowCreated();
    virtual void OnWindowDestroyed();

private:
    void fitContent() const;

    HWND window_ = nullptr;
    HWND content_ = nullptr;
    bool quitOnDestroy_ = false;
};

// The window class's name, the class registered first if it is not yet.
const wchar_t* RegisterHostWindowClass();

}  // namespace iw::host
