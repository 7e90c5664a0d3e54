#pragma once
// The private cloud page: host (behind its fixed scheme label), port, the HTTPS box and the
// connect button, in the assistant page frame. It registers its PrivateCloudLogic when made
// and removes it when destroyed, whichever way the page goes. UI thread only.

#include <QWidget>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace iw::assistant {

class PrivateCloudLogic;

class PrivateCloudPage : public QWidget {
    Q_OBJECT
public:
    explicit PrivateCloudPage(QWidget* parent = nullptr);
    ~PrivateCloudPage() override;

    QLineEdit* hostField() const { return host_; }
    QLineEdit* portField() const { return port_; }
    QCheckBox* httpsBox() const { return https_; }
    QPushButton* connectButton() const { return connect_; }
    QLabel* schemeLabel() const { return scheme_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followLogic();
    void styleScheme();

    std::shared_ptr<PrivateCloudLogic> logic_;
    QLineEdit* host_ = nullptr;
    QLineEdit* port_ = nullptr;
    QCheckBox* https_ = nullptr;
    QPushButton* connect_ = nullptr;
    QLabel* scheme_ = nullptr;
};

}  // namespace iw::assistant
