/*
 * Reads a folder of paired text and picture files into dialog records, afresh on each call. Both
 * lookups go through the same scan, so the window ids one returns can be handed to the other as
 * `known` to find a dialog that came later.
 */
#include "probed_dialog.h"

#include <QDir>
#include <QFile>

namespace iw::test {
namespace {

// Every message dialog on record, the latest written first.
QList<ProbedDialog> probedDialogs(const QString& folder) {
    QList<ProbedDialog> dialogs;
    const QFileInfoList entries = QDir(folder).entryInfoList({QStringLiteral("*.txt")}, QDir::Files, QDir::Time);
    for (const QFileInfo& entry : entries) {
        QFile file(entry.filePath());
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QStringList words = QString::fromUtf8(file.readAll()).split(QLatin1Char(' '));
        // Six words suffice because the title may be empty; the split keeps empty parts, so the
        // join below restores repeated spaces in a title.
        if (words.size() < 6 || words[0] != QStringLiteral("iw::ui::MessageDialog")) continue;
        // The base name is the window id in hex: 1a00007.txt gives "27262983".
        ProbedDialog dialog{.render = QImage(folder + QLatin1Char('/') + entry.completeBaseName() + QStringLiteral(".png")),
                            .place = QRect(words[1].toInt(), words[2].toInt(), words[3].toInt(), words[4].toInt()),
                            .typed = words[5].toInt(),
                            .title = words.mid(6).join(QLatin1Char(' ')),
                            .windowId = QString::number(entry.completeBaseName().toULongLong(nullptr, 16))};
        // A record whose picture is absent or does not load is left out, but a later call can
        // still find it.
        if (!dialog.render.isNull()) dialogs.append(dialog);
    }
    return dialogs;
}

}  // namespace

std::optional<ProbedDialog> probedDialog(const QString& folder, const QStringList& known) {
    for (const ProbedDialog& dialog : probedDialogs(folder))
        if (!known.contains(dialog.windowId)) return dialog;
    return std::nullopt;
}

QStringList probedDialogWindows(const QString& folder) {
    QStringList windows;
    for (const ProbedDialog& dialog : probedDialogs(folder)) windows.append(dialog.windowId);
    return windows;
}

}  // namespace iw::test
