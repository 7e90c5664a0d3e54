#include "host_win32/window_theme.h"

#include "registry/registry.h"

#include <dwmapi.h>

namespace iw::host {
namespace {

constexpr DWORD kImmersiveDarkModeAttribute = 20;  // DWMWA_USE_IMMERSIVE_DARK_MODE

}  // namespace

std::optional<bool> AppsUseDarkTheme() {
    registry::Key key;
    if (registry::Key::root(registry::Hive::kCurrentUser)
            .open(u"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize", registry::kRead, key) !=
        registry::kSuccess)
        return std::nullopt;
    registry::Value value;
    if (key.queryValue(u"AppsUseLightTheme", value) != registry::kSuccess ||
        value.type != std::uint32_t(registry::ValueType::kDword) || value.data.size() != 4)
        return std::nullopt;
    return value.data[0] == 0 && value.data[1] == 0 && value.data[2] == 0 && value.data[3] == 0;
}

void UpdateTheme(HWND window) {
    const std::optional<bool> dark = AppsUseDarkTheme();
    if (!dark) return;
    const BOOL enable = *dark ? TRUE : FALSE;
    DwmSetWindowAttribute(window, kImmersiveDarkModeAttribute, &enable, sizeof enable);
}

}  // namespace iw::host
