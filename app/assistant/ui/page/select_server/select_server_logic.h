#pragma once
// The server selection's controller: loads the file servers offered for the region and the
// interface language when the page is ready, holds the chosen one and stores it. Opened by the
// sign-in flow (route argument LoginEndData: its token goes with the requests, and a stored
// choice signs the user in and goes home) or for a signed-in user (a stored choice closes the
// page with true). One cancel token for all its requests, cancelled on close; answers after
// the close change nothing. Failures are logged and toasted (an empty text shows no toast).
// UI thread only.

#include "assistant/model/bean/account_beans.h"
#include "assistant/ui/page/login/login_end_data.h"
#include "http_client/cancel_token.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/ui/observable_bool.h"

#include <QObject>
#include <QVariant>
#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace iw::assistant {

class SelectServerLogic : public QObject, public Lifecycle, public std::enable_shared_from_this<SelectServerLogic> {
    Q_OBJECT
public:
    explicit SelectServerLogic(QVariant arguments = {});

    const std::vector<FileServerResultFileServerList>& serverList() const { return servers_; }
    const QString& selectedServer() const { return selected_; }
    // The item's fileServer, or the empty text for an item without one.
    void select(const FileServerResultFileServerList& item);
    ui::ObservableBool loading{false};
    const http::CancelToken& cancelToken() const { return cancel_; }
    bool isClosed() const { return closed_; }

    void onReady() override;
    void onClose() override;

    QCoro::Task<> loadServers();
    QCoro::Task<> updateServer();

signals:
    void serverListChanged();
    void selectedServerChanged();
    // A signed-in user's choice is stored: the page closes with this result.
    void closeRequested(const QVariant& result);

private:
    std::optional<QString> token() const;
    void _onFailed(const std::exception_ptr& failure);
    void _onSuccess();

    std::vector<FileServerResultFileServerList> servers_;
    QString selected_;
    http::CancelToken cancel_;
    std::optional<LoginEndData> loginEnd_;
    QVariant arguments_;
    bool closed_ = false;
};

}  // namespace iw::assistant
