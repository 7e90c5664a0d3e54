#pragma once
// The UI engine as the main window uses it. A view controller owns an engine and the engine's
// view, a child window that the main window holds over its client area; the engine offers the
// plugins their registrars and carries method calls to the application module. The engine
// itself is not built for Windows here (no Qt for mingw-w64): the program runs a stand-in
// (stand_in_view.h). UI thread only.

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace iw::host {

// What the engine starts: three paths relative to the program's folder and the entry arguments
// (UTF-8) handed to the application module's entry point.
struct EngineProject {
    std::wstring assetsPath;
    std::wstring icuDataPath;
    std::wstring aotLibraryPath;
    std::vector<std::string> entrypointArguments;
};

// The project of the application module in the folder: "<folder>\shellui_assets",
// "<folder>\icudtl.dat" and "<folder>\app.so", no entry arguments yet.
EngineProject ProjectForDataFolder(std::wstring_view folder);

class ViewEngine {
public:
    virtual ~ViewEngine() = default;
    // Hands the plugin of the registration name its registrar.
    virtual void RegisterPlugin(std::string_view registrationName) = 0;
    virtual void ReloadSystemFonts() = 0;
    // Calls a method of the application on the named channel with one text; no answer is
    // waited for.
    virtual void InvokeMethod(std::string_view channel, std::string_view method, const std::string& argument) = 0;
};

class ViewController {
public:
    virtual ~ViewController() = default;  // shuts the engine down
    // Either is missing when the engine could not start.
    virtual ViewEngine* engine() = 0;
    virtual HWND view() const = 0;
    // A message of the top-level window, offered to the engine first: its result when the
    // engine handled it.
    virtual std::optional<LRESULT> HandleTopLevelWindowProc(HWND window, UINT message, WPARAM wparam,
                                                            LPARAM lparam) = 0;
    virtual void ForceRedraw() = 0;
};

using ViewControllerFactory =
    std::function<std::unique_ptr<ViewController>(int width, int height, const EngineProject& project)>;

// A method channel of the application on an engine; the engine outlives it.
class MethodChannel {
public:
    MethodChannel(ViewEngine& messenger, std::string name) : messenger_(messenger), name_(std::move(name)) {}
    void InvokeMethod(std::string_view method, const std::string& argument) const {
        messenger_.InvokeMethod(name_, method, argument);
    }

private:
    ViewEngine& messenger_;
    std::string name_;
};

// The multi-window host's entry (its stand-in's here, stand_in_view.h): the callback gets the
// view controller of every secondary window it makes from now on.
using SubWindowCreatedCallback = void (*)(ViewController* controller);
void SetSubWindowCreatedCallback(SubWindowCreatedCallback callback);

}  // namespace iw::host
