#pragma once
// The small bar at a page view's lower right: previous page, "n/m", next page, 32 high with
// rounded corners. It does not check the bounds; turning does. A tap on the text runs the
// text action when one is given (the readers open their page-entry dialog with it).

#include <QLabel>
#include <QWidget>

#include <functional>

namespace iw::ui {

class PageBar : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString previousIcon;  // SVG files of the arrows
        QString nextIcon;
        std::function<void()> onPrevious{};
        std::function<void()> onNext{};
        std::function<void()> onTextTap{};
    };

    explicit PageBar(Options options, QWidget* parent = nullptr);
    void setPages(int current, int total);
    QString text() const { return label_->text(); }
    QLabel* label() const { return label_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* label_;
    std::function<void()> onTextTap_;
};

}  // namespace iw::ui
