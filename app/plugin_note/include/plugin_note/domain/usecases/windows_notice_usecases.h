#pragma once
// The notice between note windows after pages were taken over: the receiving window tells the
// window they came from, naming the transfer (its one argument), and that window's handler
// decides what the notice means for it. Other methods arriving at the handler are ignored.

#include <plugin_note/domain/repositories/windows_repository.h>
#include <plugin_note/domain/usecases/base/usecase.h>

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace iw::note {

inline const QString notifyOtherWinNoteRefreshMethod = QStringLiteral("notifyOtherWinNoteRefresh");

// The transfer id the notice names ("" when it names none) and the sending window.
using NoteRefreshCallback = std::function<void(const QString& transferId, int fromWindowId)>;

class OnNotifyNoteRefreshUseCase : public UseCase<bool, NoteRefreshCallback> {
public:
    explicit OnNotifyNoteRefreshUseCase(std::shared_ptr<WindowsRepository> windows) : windows_(std::move(windows)) {}
    QCoro::Task<bool> call(NoteRefreshCallback callback) override;

private:
    std::shared_ptr<WindowsRepository> windows_;
};

struct NotifyOtherWindNoteRefreshParams {
    QList<int> windowIds;
    QString transferId;
};

class NotifyOtherWinNoteRefreshUseCase : public UseCase<bool, NotifyOtherWindNoteRefreshParams> {
public:
    explicit NotifyOtherWinNoteRefreshUseCase(std::shared_ptr<WindowsRepository> windows)
        : windows_(std::move(windows)) {}
    QCoro::Task<bool> call(NotifyOtherWindNoteRefreshParams params) override;

private:
    std::shared_ptr<WindowsRepository> windows_;
};

}  // namespace iw::note
