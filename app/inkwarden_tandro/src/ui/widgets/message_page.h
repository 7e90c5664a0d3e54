#pragma once
// A page of one centred text under a title bar (none when the title is empty): the unknown
// route's page and the adaptive view's not-found pages.

#include <QLabel>
#include <QWidget>

#include <optional>

namespace iw::shell {

class MessagePage : public QWidget {
    Q_OBJECT
public:
    MessagePage(std::optional<QString> title, const QString& message, QWidget* parent = nullptr);
    QString message() const { return message_->text(); }

private:
    QLabel* message_;
};

}  // namespace iw::shell
