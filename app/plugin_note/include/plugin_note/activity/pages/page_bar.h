#pragma once
// The small bar at the page view's lower right: previous page, "n/m", next page. It does not
// check the bounds; turning does.

#include <QLabel>
#include <QWidget>

#include <functional>

namespace iw::plugin_note {

class PageBar : public QWidget {
    Q_OBJECT
public:
    PageBar(std::function<void()> previous, std::function<void()> next, QWidget* parent = nullptr);
    void setPages(int current, int total);
    QString text() const { return label_->text(); }

private:
    QLabel* label_;
};

}  // namespace iw::plugin_note
