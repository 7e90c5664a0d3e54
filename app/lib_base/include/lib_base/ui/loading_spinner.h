#pragma once
// A ring of fading spokes that turns while it is shown, on the application clock.

#include <QWidget>

#include <memory>

namespace iw {
class Timer;
}

namespace iw::ui {

class LoadingSpinner : public QWidget {
    Q_OBJECT
public:
    explicit LoadingSpinner(QWidget* parent = nullptr);
    ~LoadingSpinner() override;

    QSize sizeHint() const override { return QSize(36, 36); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::unique_ptr<Timer> timer_;
    int step_ = 0;
};

}  // namespace iw::ui
