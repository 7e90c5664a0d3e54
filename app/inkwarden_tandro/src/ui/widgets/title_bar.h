#pragma once
// A page's title bar: a back button (drawn from arrow_back.svg) while the page's navigator can
// go back, then the title, 16 px regular, not centred. No tint: it takes the page's background.

#include <QWidget>

class QLabel;
class QToolButton;

namespace iw::shell {

class TitleBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 56;

    explicit TitleBar(const QString& title, QWidget* parent = nullptr);
    QString title() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* title_;
    QToolButton* back_;
};

}  // namespace iw::shell
