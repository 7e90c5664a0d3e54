#pragma once
// The newest toast of the overlay, as the tests read it.

#include "lib_base/ui/easy_float.h"
#include "lib_base/ui/toast_card.h"

#include <QString>

#include <chrono>
#include <memory>

namespace iw::document::test {

struct Toast {
    QString text;
    std::chrono::milliseconds duration;
};

inline Toast lastToast() {
    const auto& toasts = ui::EasyFloat::instance().toasts();
    if (toasts.empty()) return {};
    std::unique_ptr<QWidget> widget = toasts.back().content();
    auto* card = qobject_cast<ui::ToastCard*>(widget.get());
    if (!card) return {};
    card->heightForWidth(2000);
    // Lines may break at any space: compared without them.
    return {card->lineTexts().join(QString()).remove(QLatin1Char(' ')), toasts.back().duration};
}

}  // namespace iw::document::test
