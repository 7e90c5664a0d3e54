#pragma once
// The page jump: a message dialog around a digits-only field (at most 199 digits) whose confirm
// button is enabled while the trimmed text is a page of the note. Confirm, or Enter on a valid
// text, closes the dialog and jumps; Enter on another text leaves it open, on none does nothing.

#include "lib_base/ui/message_dialog.h"

#include <functional>

class QLineEdit;

namespace iw::plugin_note {

inline constexpr int pageJumpMaxDigits = 199;

struct PageJumpDialog {
    ui::MessageDialog* dialog;
    QLineEdit* field;
    QWidget* confirm;
};

PageJumpDialog buildPageJumpDialog(std::function<bool(const QString&)> isPage, std::function<void(int)> jump);

}  // namespace iw::plugin_note
