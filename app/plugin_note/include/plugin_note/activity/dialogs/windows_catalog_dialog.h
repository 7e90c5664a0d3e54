#pragma once
// The catalog panel: at most 340 wide, white with a shadow; at its top three icon tabs
// (titles, keywords, five-star pages) with the selected one underlined by the catalogs'
// TabIndicator, below them the tab shown, titles first. Building it looks up or makes the three
// tab controllers.

#include <QWidget>

class QStackedWidget;

namespace iw::plugin_note {

class CatalogTabBar;
class TitleFragment;
class KeywordFragment;
class FiveStarFragment;

class WindowsCatalogDialog final : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxWidth = 340;

    explicit WindowsCatalogDialog(QWidget* parent);

    CatalogTabBar* tabBar() const { return tabBar_; }
    // 0 titles, 1 keywords, 2 five-star pages.
    void selectTab(int index);
    int currentTab() const;
    TitleFragment* titles() const { return titles_; }
    KeywordFragment* keywords() const { return keywords_; }
    FiveStarFragment* fiveStars() const { return fiveStars_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CatalogTabBar* tabBar_;
    QStackedWidget* tabs_;
    TitleFragment* titles_;
    KeywordFragment* keywords_;
    FiveStarFragment* fiveStars_;
};

// Three 52 x 52 cells with 24 x 24 icons; a click selects a cell.
class CatalogTabBar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int cell = 52;

    explicit CatalogTabBar(QWidget* parent);
    int currentIndex() const { return current_; }
    void setCurrentIndex(int index);
    QRect cellRect(int index) const { return QRect(index * cell, 0, cell, cell); }

signals:
    void currentChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int current_ = 0;
};

}  // namespace iw::plugin_note
