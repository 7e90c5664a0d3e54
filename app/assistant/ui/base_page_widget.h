#pragma once
// The frame of an assistant page: a title bar (a back control while the page's navigator can
// go back, the title, centred when asked, and optional action widgets at its right end) over
// the page's body, both on the page background.

#include <QList>
#include <QWidget>

class QLabel;

namespace iw::assistant {

class BasePageWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTitleBarHeight = 56;

    enum class TitleAlignment { start, centre };

    BasePageWidget(const QString& title, QWidget* body, TitleAlignment alignment = TitleAlignment::start,
                   const QList<QWidget*>& actions = {}, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return title_; }
    QWidget* body() const { return body_; }
    QWidget* backButton() const { return back_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* title_;
    QWidget* body_;
    QWidget* back_;
    QWidget* backBalance_ = nullptr;  // keeps a centred title centred beside the back control
};

}  // namespace iw::assistant
