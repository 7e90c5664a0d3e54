#pragma once
// The catalogues' frame: a panel at the right of a window, below its 48-high bar, over a black
// barrier at 54 % opacity, sliding in from the right edge in 200 ms. The panel is white with a
// light shadow, at most its width wide; at its top a row of 52 x 52 icon tabs (24 x 24 icons)
// with the selected one underlined by TabIndicator::catalog() and a thin line below, under them
// the tab shown. A click on the barrier or Esc closes the catalogue without a result. The note
// window's catalogue (340 wide) and the document readers' (450 wide) are built on it.

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QPropertyAnimation;
class QStackedWidget;

namespace iw::ui {

// One 52 x 52 cell per icon (an SVG file); a click selects a cell.
class CatalogTabBar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int cell = 52;

    CatalogTabBar(QStringList icons, QWidget* parent);
    int count() const { return int(icons_.size()); }
    int currentIndex() const { return current_; }
    void setCurrentIndex(int index);
    QRect cellRect(int index) const { return QRect(index * cell, 0, cell, cell); }

signals:
    void currentChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QStringList icons_;
    int current_ = 0;
};

// The panel: the tab bar over the tabs, the first one shown. Tabs are added in icon order.
class CatalogPanel : public QWidget {
    Q_OBJECT
public:
    CatalogPanel(QStringList icons, QWidget* parent);

    CatalogTabBar* tabBar() const { return tabBar_; }
    void selectTab(int index);
    int currentTab() const;

protected:
    // Takes the tab over; the i-th added goes with the i-th icon.
    void addTab(QWidget* tab);
    void paintEvent(QPaintEvent* event) override;

private:
    CatalogTabBar* tabBar_;
    QStackedWidget* tabs_;
};

class CatalogOverlay : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 48;
    static constexpr int slideMs = 200;

    // Covers the window at once; makePanel builds the panel as a child of the overlay.
    CatalogOverlay(QWidget* window, int panelWidth, const std::function<QWidget*(QWidget* overlay)>& makePanel);
    // A catalogue that goes with its window closes without a result.
    ~CatalogOverlay() override;

    // The catalogue that holds the widget, if any.
    static CatalogOverlay* of(QWidget* widget);
    QWidget* panelWidget() const { return panel_; }
    // Closes the catalogue (once) with the result or none.
    void closeWith(std::optional<int> result);
    // Where the result is kept: it outlives the overlay, which deletes itself on closing.
    std::shared_ptr<std::optional<int>> result() const { return result_; }
    bool isClosed() const { return closed_; }

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    QRect panelRect() const;

    int panelWidth_;
    QWidget* panel_ = nullptr;
    QPointer<QWidget> previousFocus_;
    std::shared_ptr<std::optional<int>> result_ = std::make_shared<std::optional<int>>();
    bool closed_ = false;
};

// The panel's entry: from one panel width to the right to its place, on the standard easing.
QPropertyAnimation* right2LeftTransition(QWidget* panel, QRect target);

// Waits until the catalogue closes; its result.
QCoro::Task<std::optional<int>> catalogClosed(CatalogOverlay* overlay);

}  // namespace iw::ui
