#include "host_win32/stand_in_view.h"

namespace iw::host {
namespace {

SubWindowCreatedCallback subWindowCreated = nullptr;

}  // namespace

StandInViewController::StandInViewController(int width, int height, std::shared_ptr<StandInRecord> record)
    : record_(std::move(record)) {
    // Made where the engine makes its view: a child of no window yet (message-only), until the
    // host window takes it.
    view_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, width, height, HWND_MESSAGE, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    record_->engineRunning = view_ != nullptr;
}

StandInViewController::~StandInViewController() {
    if (view_) DestroyWindow(view_);
    record_->engineRunning = false;
}

std::optional<LRESULT> StandInViewController::HandleTopLevelWindowProc(HWND, UINT message, WPARAM, LPARAM lparam) {
    if (message == WM_COPYDATA && lparam) {
        const auto* copyData = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
        record_->copyData.push_back({copyData->dwData, copyData->cbData});
    }
    return std::nullopt;
}

void StandInViewController::ForceRedraw() { InvalidateRect(view_, nullptr, TRUE); }

void StandInViewController::RegisterPlugin(std::string_view registrationName) {
    record_->registeredPlugins.emplace_back(registrationName);
}

void StandInViewController::ReloadSystemFonts() { ++record_->fontReloads; }

void StandInViewController::InvokeMethod(std::string_view channel, std::string_view method,
                                         const std::string& argument) {
    record_->invocations.push_back({std::string(channel), std::string(method), argument});
}

ViewControllerFactory StandInEngines::factory() {
    return [this](int width, int height, const EngineProject&) {
        records_.push_back(std::make_shared<StandInRecord>());
        return std::make_unique<StandInViewController>(width, height, records_.back());
    };
}

void SetSubWindowCreatedCallback(SubWindowCreatedCallback callback) { subWindowCreated = callback; }

std::unique_ptr<ViewController> OpenStandInSubWindow(int width, int height, std::shared_ptr<StandInRecord> record) {
    auto controller = std::make_unique<StandInViewController>(width, height, std::move(record));
    if (subWindowCreated) subWindowCreated(controller.get());
    return controller;
}

}  // namespace iw::host
