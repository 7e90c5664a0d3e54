#pragma once
// The upload dialog: every file sent to the tablet at once, one row with a progress bar per
// file. All accepted: closes with true and toasts the success. A refusal of the tablet: the
// dialog turns into the refusal's message with a confirm button (closing with false). Another
// error: closes and toasts the generic transfer error. Going away, closed or dismissed, it
// cancels the uploads still running. UI thread.

#include "assistant/model/bean/device_entity.h"
#include "http_client/cancel_token.h"

#include <QDialog>
#include <QHash>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

class QProgressBar;
class QStackedLayout;
class QLabel;

namespace iw::assistant::direct_transfer {

class UploadDialog : public QDialog {
    Q_OBJECT
public:
    UploadDialog(QStringList paths, DeviceEntity device, QWidget* parent = nullptr);
    ~UploadDialog() override;

    // The refusal's message once one was recorded, else none.
    const std::optional<QString>& refusal() const { return refusal_; }
    double progressOf(const QString& path) const { return progress_.value(path, 0.0); }

protected:
    void done(int result) override;

private:
    QCoro::Task<> _upload();
    void showRefusal(const QString& message);
    void cancelAll();

    QStringList paths_;
    DeviceEntity device_;
    std::vector<http::CancelToken> cancelTokens_;
    QHash<QString, double> progress_;
    QHash<QString, QProgressBar*> bars_;
    std::optional<QString> refusal_;
    QStackedLayout* pages_ = nullptr;
    QLabel* refusalText_ = nullptr;
};

}  // namespace iw::assistant::direct_transfer
