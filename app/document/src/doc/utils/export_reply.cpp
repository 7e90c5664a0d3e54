/*
 * Takes one export worker's messages from a port: lists go to the progress callback until the
 * first bool, or the cancel text, settles the result.
 */
#include "export_reply.h"

namespace iw::document {

ExportReply::ExportReply(ExportProgress progress) : progress_(std::move(progress)) {
    connect(&port_, &WorkerPort::message, this, &ExportReply::receive);
}

void ExportReply::receive(const QVariant& message) {
    if (settled_) return;
    if (message.typeId() == QMetaType::Bool) return settle(message.toBool());
    if (message.typeId() == QMetaType::QString) {
        if (message.toString() == QLatin1String(kExportCancelled)) settle(false);
        return;
    }
    const QVariantList items = message.toList();
    if (!progress_ || items.size() < 3) return;
    // The fourth item is a page number that ExportRun sends only with mark messages.
    progress_(items[0].toInt(), items[1].toString(), static_cast<plugin_note::ExportDialogType>(items[2].toInt()),
              items.size() > 3 ? items[3].toInt() : 0);
}

void ExportReply::settle(bool result) {
    // Stored before the signal, so slots can already read the result.
    settled_ = true;
    result_ = result;
    port_.close();
    emit settled();
}

}  // namespace iw::document
