#pragma once
// The newest toast of the overlay, its lines joined with spaces; empty when none is up.

#include <lib_base/ui/easy_float.h>
#include <lib_base/ui/toast_card.h>

#include <QString>

#include <memory>

namespace iw::plugin_note {

inline QString lastToastText() {
    const auto& toasts = ui::EasyFloat::instance().toasts();
    if (toasts.empty()) return {};
    std::unique_ptr<QWidget> widget = toasts.back().content();
    auto* card = qobject_cast<ui::ToastCard*>(widget.get());
    if (!card) return {};
    card->heightForWidth(2000);
    return card->lineTexts().join(QLatin1Char(' '));
}

}  // namespace iw::plugin_note
