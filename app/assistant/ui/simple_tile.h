#pragma once
// One row of a settings-style list: the title at the left, an optional red dot after it, and
// at the right an optional value, an optional trailing element and an optional chevron. A tap
// anywhere runs the tap action; without one the row does not react. With showValueTooltip the
// value is cut to 2 lines and, when not empty, hovering it shows the whole value after 400 ms
// (on iw::clock()).

#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QLabel;

namespace iw {
class Timer;
}

namespace iw::assistant {

struct SimpleTileFields {
    QString title{};
    std::optional<QString> value{};
    std::function<void()> onTap{};
    std::function<QWidget*()> trialBuild{};
    bool dot = false;
    bool arrow = false;
    std::optional<QMargins> innerMargin{};  // 16 left and right, 13 above and below when absent
    bool showValueTooltip = false;
};

class SimpleTile : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDotSize = 5;
    static constexpr std::chrono::milliseconds kTooltipDelay{400};

    explicit SimpleTile(SimpleTileFields fields, QWidget* parent = nullptr);
    ~SimpleTile() override;

    QLabel* titleLabel() const { return title_; }
    QWidget* dot() const { return dot_; }
    QLabel* valueLabel() const { return value_; }
    QWidget* trailing() const { return trailing_; }
    QWidget* chevron() const { return chevron_; }
    // The tooltip text shown now, empty when none shows.
    QString shownTooltip() const { return shownTooltip_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showTooltip();
    void elideValue();

    SimpleTileFields fields_;
    QLabel* title_ = nullptr;
    QWidget* dot_ = nullptr;
    QLabel* value_ = nullptr;
    QWidget* trailing_ = nullptr;
    QWidget* chevron_ = nullptr;
    std::unique_ptr<Timer> tooltipTimer_;
    QString shownTooltip_;
};

}  // namespace iw::assistant
