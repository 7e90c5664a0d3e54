#pragma once
// The responsive home layout ("/responsive_home"): a grey side menu 40 wide (MenuWidget) that is
// hidden while the page is narrower than the start of the "MOBILE" breakpoint (480), beside a
// grid of twenty file cells (BodyWidget) whose row length follows the width. It registers its
// controller, which has no state. UI thread only.

#include <QWidget>

class QGridLayout;

namespace iw::assistant {

class ResponsiveHomeLogic {};

// Four icons, 20 large, 10 apart, inset by 8.
class MenuWidget : public QWidget {
    Q_OBJECT
public:
    explicit MenuWidget(QWidget* parent = nullptr);
};

// Twenty cells 160 wide (width to height 1.37), 8 apart, inset by 10, centred in each row.
class BodyWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCellCount = 20;
    static constexpr int kCellWidth = 160;
    static constexpr int kGap = 8;
    static constexpr int kInset = 10;

    explicit BodyWidget(QWidget* parent = nullptr);

    const QList<QWidget*>& cells() const { return cells_; }
    // The cells in one row at the present width.
    int columns() const { return columns_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();

    QList<QWidget*> cells_;
    QGridLayout* grid_;
    int columns_ = 0;
};

class ResponsiveHomePage : public QWidget {
    Q_OBJECT
public:
    // The window width where the "MOBILE" breakpoint starts.
    static constexpr int kMenuMinimumWidth = 480;

    explicit ResponsiveHomePage(QWidget* parent = nullptr);
    ~ResponsiveHomePage() override;

    QWidget* menu() const { return menuColumn_; }
    BodyWidget* body() const { return body_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* menuColumn_;
    BodyWidget* body_;
};

}  // namespace iw::assistant
