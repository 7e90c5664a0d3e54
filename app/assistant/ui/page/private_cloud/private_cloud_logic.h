#pragma once
// The private cloud page's controller. While it is registered in the dependency registry the
// sign-in pages work in private-cloud mode. It holds the entered host and port and the HTTPS
// flag, checks them, tests the server (a GET of "<base>/api/official/user/account/login/new" on
// a client of its own: no account headers, 5 s connect and receive limits on iw::clock()),
// points the shared HTTP client at "<base>/api/" after a passed test and pushes "/login" in the
// nested navigator. Closing it signed out points the shared client back at the public address.
// UI thread only.

#include "lib_base/dependency_registry.h"
#include "lib_base/ui/observable_bool.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <optional>

namespace iw::assistant {

// The base address ("http(s)://host[:port]") of the last server whose test passed; none until
// then. The sign-in success path stores it as "privateCloudUrl".
std::optional<QString>& pendingPrivateCloudUrl();

class PrivateCloudLogic : public QObject, public Lifecycle {
    Q_OBJECT
public:
    PrivateCloudLogic();

    // The texts of the two fields; the page and the pre-fill set them.
    QString hostText() const { return host_; }
    QString portText() const { return port_; }
    void setHostText(const QString& text);
    void setPortText(const QString& text);

    ui::ObservableBool useHttps{true};  // starts true: the sign-in must not travel in clear
    ui::ObservableBool hostFocused{false};

    void onInit() override;
    void onClose() override;

    // The connect action: checks, test, and on success the switch and the sign-in page.
    QCoro::Task<> saveServerIp();
    QCoro::Task<bool> testHttpConnection(QString baseUrl);

    static bool _isValidIpAddress(const QString& text);
    static bool _isValidHostname(const QString& text);
    static bool _isValidPort(const QString& text);
    static bool _hasExplicitPort(const QString& stored, const QUrl& parsed);
    // "http(s)://" + host (an IPv6 literal in brackets) + ":" + port when one is given.
    static QString baseAddress(bool https, const QString& host, const QString& port);

signals:
    void hostTextChanged(const QString& text);
    void portTextChanged(const QString& text);

private:
    QString host_;
    QString port_;
};

}  // namespace iw::assistant
