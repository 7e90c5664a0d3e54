#pragma once
// One title row of the catalog: the title's picture (10 from the left, top and bottom, scaled
// down to fit 250 x 80 when larger) and its page number 10 from the right edge. A click
// reports the row.

#include <plugin_note/domain/entities/catalog_entities.h>

#include <QWidget>

#include <functional>

class QLabel;

namespace iw::plugin_note {

class TitleItemWidget final : public QWidget {
    Q_OBJECT
public:
    TitleItemWidget(note::TitleEntity title, std::function<void()> onClick, QWidget* parent = nullptr);

    // The title's size on screen: unscaled within 250 x 80, else scaled down to fit.
    static QSize shownSize(int width, int height);
    const note::TitleEntity& title() const { return title_; }
    QLabel* picture() const { return picture_; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    note::TitleEntity title_;
    std::function<void()> onClick_;
    QLabel* picture_;
};

}  // namespace iw::plugin_note
