#pragma once
// The frame of an assistant page: the child shows in a panel of at most 393 x 720 logical
// pixels, centred, with corners rounded by 7 that clip it; the margins, half of what the frame
// has beyond the panel in each direction (never negative), show the theme's background. With
// the surface flag the child's page background is the theme's surface colour, otherwise its
// page background colour. Clicks on the frame go no further.

#include <QWidget>

namespace iw::assistant {

class SimpleAdaptivePage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPanelWidth = 393;
    static constexpr int kPanelHeight = 720;
    static constexpr int kCornerRadius = 7;

    enum class Surface { pageBackground, surface };

    SimpleAdaptivePage(QWidget* child, Surface surface, QWidget* parent = nullptr);

    QWidget* panel() const { return panel_; }
    // The panel's place for a frame of the given size.
    static QRect panelRect(const QSize& frame);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QWidget* panel_;
};

}  // namespace iw::assistant
