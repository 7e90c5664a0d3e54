#pragma once
// One cell of the catalog's five-star grid: the page's thumbnail in a 100 x 133 box (133 x 100
// for a landscape page) with a black border, and "txt_page_num" with the page number under it.
// A click reports the cell.

#include <plugin_note/domain/entities/catalog_entities.h>

#include <QWidget>

#include <functional>

namespace iw::plugin_note {

class FiveStarItemWidget final : public QWidget {
    Q_OBJECT
public:
    static constexpr int cellHeight = 200;

    FiveStarItemWidget(note::FiveStarEntity star, std::function<void()> onClick, QWidget* parent = nullptr);

    static QSize thumbnailBox(int orientation);
    const note::FiveStarEntity& star() const { return star_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    note::FiveStarEntity star_;
    std::function<void()> onClick_;
};

}  // namespace iw::plugin_note
