#pragma once
// The catalog's keyword tab. Without keywords: a centred "txt_loading" / "txt_no_keyword".
// With keywords: a sort bar ("txt_sort_by", by page or by keyword, by page on every build) and
// one section per page or per keyword text, each a heading over chips that flow in rows.

#include <plugin_note/activity/controllers/catalog_controllers.h>

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class QRadioButton;

namespace iw::plugin_note {

// A keyword's chip: rounded, black border, 30 high, at most 130 wide, one elided line.
class KeywordChip final : public QWidget {
    Q_OBJECT
public:
    KeywordChip(QString text, std::function<void()> onClick, QWidget* parent);
    const QString& text() const { return text_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString text_;
    std::function<void()> onClick_;
};

class KeywordFragment final : public QWidget {
    Q_OBJECT
public:
    enum SortType { byPage = 1, byKeyword = 2 };

    KeywordFragment(std::shared_ptr<KeywordController> controller, QWidget* parent);

    int sortType() const { return sortType_; }
    void setSortType(int sortType);
    bool hasSortBar() const { return sortBar_ != nullptr; }
    QString emptyText() const;
    // The section headings and each section's chip texts, as shown.
    QStringList headings() const;
    QList<QStringList> chipTexts() const;
    QRadioButton* sortButton(int sortType) const;

private:
    void rebuild();
    QWidget* buildBody();

    std::shared_ptr<KeywordController> controller_;
    int sortType_ = byPage;
    QWidget* content_ = nullptr;
    QWidget* sortBar_ = nullptr;
};

}  // namespace iw::plugin_note
