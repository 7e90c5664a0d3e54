#pragma once
// The manual-address page ("/inputIp"): a picture, the address field (digits and dots) and the
// pair button, or a progress indicator while the probe runs. Its controller lives exactly as
// long as the page. UI thread.

#include <QWidget>

#include <memory>

class QLineEdit;
class QStackedLayout;

namespace iw::assistant {

class InputIpLogic;

class InputIpPage : public QWidget {
    Q_OBJECT
public:
    explicit InputIpPage(QWidget* parent = nullptr);
    ~InputIpPage() override;

    QLineEdit* field() const { return field_; }

private:
    QWidget* _buildBody();
    QWidget* _inputWidget();

    std::shared_ptr<InputIpLogic> logic_;
    QLineEdit* field_ = nullptr;
    QStackedLayout* states_ = nullptr;
};

}  // namespace iw::assistant
