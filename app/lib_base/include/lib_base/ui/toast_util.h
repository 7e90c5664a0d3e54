#pragma once
// The short messages every screen shows: toasts through EasyFloat, and the loading mask.
// Every function returns at once; a toast shows on the next turn of the event loop.

#include "lib_base/ui/toast_card.h"

#include <QString>

#include <memory>
#include <optional>

namespace iw::ui::toast_util {

// Plain, success and error toasts of 2 s, and a plain one of 4 s.
void showToast(const QString& text);
void showSuccess(const QString& text);
void showError(const QString& text);
void showLongToast(const QString& text);

// The loading mask with the text, or "document_loading" when there is none; a tap closes it.
void showLoading(const std::optional<QString>& text = std::nullopt);

// The standard toast card; success true or false adds the success or error icon.
std::unique_ptr<ToastCard> buildCustomToast(const QString& text, std::optional<bool> success = std::nullopt);

}  // namespace iw::ui::toast_util
