#pragma once
// ExpandTile: a section whose header tap opens or closes its body over 200 ms (the body unfolds
// downward from the header; top and bottom divider lines fade in as it opens). The expanded
// flag lives in its ExpandTileController, which the views keep per section across rebuilds: a
// tile made over an expanded controller is drawn open at once, without animation. The body is
// always built; while closed it is hidden, and its rows keep their state. UI thread only.

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace iw::calendar {

class ExpandTile;

class ExpandTileController {
public:
    explicit ExpandTileController(bool expanded = false) : isExpanded_(expanded) {}

    bool isExpanded() const { return isExpanded_; }
    // Opens the attached tile as a header tap does; nothing when it is open. Without a tile
    // the flag is set, so the section opens when it is next built. There is no collapse.
    void expand();

private:
    friend class ExpandTile;
    bool isExpanded_;
    QPointer<ExpandTile> tile_;
};

class ExpandTile final : public QWidget {
    Q_OBJECT
public:
    using ExpansionChanged = std::function<void(bool expanded)>;
    static constexpr int kDurationMs = 200;
    static constexpr int kDividerWidth = 1;  // the lines above and below, inside the tile

    // Takes ownership of the title, the trailing widget (may be null) and the children.
    ExpandTile(QWidget* title, QWidget* trailing, std::vector<QWidget*> children, std::shared_ptr<ExpandTileController> controller,
               ExpansionChanged onExpansionChanged = {}, QWidget* parent = nullptr);
    ~ExpandTile() override;

    // The header tap: flips the flag, animates and reports the new flag.
    void toggle();

    QWidget* header() const { return header_; }
    QWidget* body() const { return body_; }
    // Closed: the flag not set and the animation at its start.
    bool isClosed() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyProgress();

    std::shared_ptr<ExpandTileController> controller_;
    ExpansionChanged onExpansionChanged_;
    QWidget* header_;
    QWidget* title_;
    QWidget* body_;
    QVariantAnimation* animation_;
    double progress_ = 0;  // 0 collapsed, 1 expanded
};

}  // namespace iw::calendar
