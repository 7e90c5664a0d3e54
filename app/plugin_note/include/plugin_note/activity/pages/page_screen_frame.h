#pragma once
// The frame both page screens share: a 48-high bar with a back button and the centred title
// "txt_overview", over a scrolled thumbnail grid of the window's page list.

#include <plugin_note/activity/widgets/page_grid.h>

#include <QScrollArea>
#include <QWidget>

#include <functional>

namespace iw::plugin_note {

class PageScreenFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 48;

    PageScreenFrame(std::shared_ptr<note::PageList> list, std::function<void()> back, QWidget* parent = nullptr);

    PageGrid* grid() const { return grid_; }
    QScrollArea* scrollArea() const { return scroll_; }
    int scrollOffset() const;
    int maxScrollOffset() const;
    void setScrollOffset(int offset);
    // A position of this screen in the grid's coordinates.
    QPoint toGrid(QPointF position) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildVisible();

    QWidget* bar_;
    QScrollArea* scroll_;
    PageGrid* grid_;
};

}  // namespace iw::plugin_note
