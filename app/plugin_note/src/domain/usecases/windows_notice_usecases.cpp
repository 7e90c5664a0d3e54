/*
 * Lets windows tell each other that a note needs a refresh: one side sends a transfer id to a list
 * of windows, the other passes it to a callback with the sender's window id.
 */
#include <plugin_note/domain/usecases/windows_notice_usecases.h>

#include <lib_base/alog.h>

#include <QJsonArray>

namespace iw::note {

QCoro::Task<bool> OnNotifyNoteRefreshUseCase::call(NoteRefreshCallback callback) {
    windows_->setWindowsMethodCallback(
        [callback = std::move(callback)](const QString& method, const QJsonValue& args, int fromWindowId) {
            ALog(QStringLiteral("OnNitifyNoteRefreshUseCase method:") + method, ALogMode::info);
            if (method != notifyOtherWinNoteRefreshMethod) return;
            // The sender packs the id as the only element of an array. Arguments of another shape
            // give an empty string here.
            callback(args.toArray().at(0).toString(), fromWindowId);
        });
    co_return true;
}

QCoro::Task<bool> NotifyOtherWinNoteRefreshUseCase::call(NotifyOtherWindNoteRefreshParams params) {
    for (const int id : params.windowIds)
        windows_->invokeMethod(id, notifyOtherWinNoteRefreshMethod, QJsonArray{params.transferId});
    co_return true;
}

}  // namespace iw::note
