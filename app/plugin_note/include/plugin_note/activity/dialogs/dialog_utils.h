#pragma once
// The catalog panel over a note window: a child of the window covering it with a black
// barrier at 54 % opacity ("Catalog dialog"), modal over it, and the panel sliding in from the
// right edge in 200 ms (right2LeftTransition) under the note bar. A click on the barrier or Esc
// closes it without a page.

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QPropertyAnimation;

namespace iw::plugin_note {

class WindowsCatalogDialog;

class CatalogDialog final : public QWidget {
    Q_OBJECT
public:
    static constexpr int noteBarHeight = 48;
    static constexpr int slideMs = 200;

    explicit CatalogDialog(QWidget* window);
    // A catalog that goes with its window closes without a page.
    ~CatalogDialog() override;

    // The catalog that holds the widget, if any.
    static CatalogDialog* of(QWidget* widget);
    WindowsCatalogDialog* panel() const { return panel_; }
    // Closes the catalog (once) with the page or none.
    void closeWith(std::optional<int> page);
    // Where the page chosen is kept: it outlives the dialog, which deletes itself on closing.
    std::shared_ptr<std::optional<int>> result() const { return result_; }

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

    WindowsCatalogDialog* panel_ = nullptr;
    QPointer<QWidget> previousFocus_;
    std::shared_ptr<std::optional<int>> result_ = std::make_shared<std::optional<int>>();
    bool closed_ = false;
};

namespace dialog_utils {

// The panel's entry: from one panel width to the right to its place, on the standard easing.
QPropertyAnimation* right2LeftTransition(QWidget* panel, QRect target);

// Shows the catalog over the window of the context; the page chosen there, or none.
QCoro::Task<std::optional<int>> showCatalogDialog(QWidget* context);

}  // namespace dialog_utils
}  // namespace iw::plugin_note
