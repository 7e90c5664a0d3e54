#pragma once
// The author of an entry in one field (at most 150 UTF-16 units, not focused at first). Confirm
// is enabled while the text differs from the author it opened with; it answers the trimmed
// text, or none when that equals the old author. Cancel answers none as well (the dialog's
// false), so a caller sets the author exactly when a text comes back.

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace iw::knowledge_base {

struct AuthorEditDialog {
    static constexpr int kMaxUnits = 150;
    // Shows the dialog (a MessageDialog, not dismissible) over the parent and waits.
    static QCoro::Task<std::optional<QString>> show(QWidget* parent, QString author);
};

}  // namespace iw::knowledge_base
