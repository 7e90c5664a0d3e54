#pragma once
// The Windows form's stand-in for the UI engine: the view is a plain child window of the
// requested size, the engine handles no window message and records what it is given (the
// registered plugins' names, the method calls to the application, the hand-over records it was
// offered), and the multi-window host makes secondary windows' controllers on request. The
// program runs it in place of the engine, which is not built for Windows here; tests read the
// record. UI thread only.

#include "host_win32/view_controller.h"

#include <cstdint>

namespace iw::host {

struct MethodInvocation {
    std::string channel;
    std::string method;
    std::string argument;
    bool operator==(const MethodInvocation&) const = default;
};

struct CopyDataSeen {
    std::uintptr_t id = 0;
    std::uint32_t bytes = 0;
    bool operator==(const CopyDataSeen&) const = default;
};

// What one engine was given; it outlives the engine.
struct StandInRecord {
    std::vector<std::string> registeredPlugins;
    std::vector<MethodInvocation> invocations;
    std::vector<CopyDataSeen> copyData;
    int fontReloads = 0;
    bool engineRunning = false;
};

class StandInViewController final : public ViewController, private ViewEngine {
public:
    StandInViewController(int width, int height, std::shared_ptr<StandInRecord> record);
    ~StandInViewController() override;

    ViewEngine* engine() override { return this; }
    HWND view() const override { return view_; }
    std::optional<LRESULT> HandleTopLevelWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    void ForceRedraw() override;

private:
    void RegisterPlugin(std::string_view registrationName) override;
    void ReloadSystemFonts() override;
    void InvokeMethod(std::string_view channel, std::string_view method, const std::string& argument) override;

    HWND view_ = nullptr;
    std::shared_ptr<StandInRecord> record_;
};

// Controllers that record into one record each, newest last.
class StandInEngines {
public:
    ViewControllerFactory factory();
    const std::vector<std::shared_ptr<StandInRecord>>& records() const { return records_; }

private:
    std::vector<std::shared_ptr<StandInRecord>> records_;
};

// Makes a secondary window's controller as the multi-window host does and hands it to the
// installed callback (none: nothing); the controller is the caller's.
std::unique_ptr<ViewController> OpenStandInSubWindow(int width, int height, std::shared_ptr<StandInRecord> record);

}  // namespace iw::host
