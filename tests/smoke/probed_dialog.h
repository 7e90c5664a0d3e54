#pragma once
// What the dialog probe (tests/support/dialog_probe), preloaded into the program, wrote of its
// message dialogs: each one's own render, its inside's place on the screen and its title. The
// probe writes from inside the program while a dialog is exposed, so a dialog that shows only for
// a moment is on record although a look at the screen may come too late for it.

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

namespace iw::test {

struct ProbedDialog {
    QImage render;
    QRect place;
    int typed;  // the length of the text in its focused line edit
    QString title;
    QString windowId;  // decimal, as xdotool takes it
};

// The message dialog the probe wrote last, leaving out the windows named in `known`; none when
// there is no other.
std::optional<ProbedDialog> probedDialog(const QString& folder, const QStringList& known = {});
// The windows of every message dialog the probe wrote so far.
QStringList probedDialogWindows(const QString& folder);

}  // namespace iw::test
