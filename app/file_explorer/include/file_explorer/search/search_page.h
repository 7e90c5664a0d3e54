#pragma once
// The search page ("/searchPage"): the input box with the search type, the kind selector, the
// summary, the group and sort bar, a progress mark while searching, and the hits (grouped by
// file or page for keywords and five-star marks). A tap opens the hit's file at its page. All
// state is the registered SearchLogic's; the page redraws when it changes.

#include "file_explorer/search/search_logic.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace iw::file_explorer {

class DropPopupButton;

class SearchPage final : public QWidget {
    Q_OBJECT
public:
    explicit SearchPage(QWidget* parent = nullptr);

    SearchLogic& logic() const { return *logic_; }
    QComboBox* typeBox() const { return type_; }
    QLineEdit* input() const { return input_; }
    QToolButton* searchButton() const { return searchButton_; }
    // The all-kinds button first, then one per kind.
    const QList<QPushButton*>& kindButtons() const { return kindButtons_; }
    QLabel* summary() const { return summary_; }
    QWidget* sortBar() const { return sortBar_; }
    DropPopupButton* groupButton() const { return groupButton_; }
    DropPopupButton* sortButton() const { return sortButton_; }
    QPushButton* directionButton() const { return direction_; }
    QWidget* progress() const { return progress_; }
    // The rows shown now (each opens its hit on a click).
    QList<QWidget*> rows() const;

private:
    void render();
    void renderResults();
    QWidget* rowFor(const SearchResult& first, const std::vector<SearchResult>* group);

    std::shared_ptr<SearchLogic> logic_;
    QComboBox* type_;
    QLineEdit* input_;
    QToolButton* searchButton_;
    QWidget* kinds_;
    QList<QPushButton*> kindButtons_;
    QLabel* summary_;
    QWidget* sortBar_;
    DropPopupButton* groupButton_;
    DropPopupButton* sortButton_;
    QPushButton* direction_;
    QWidget* progress_;
    QLabel* empty_;
    QWidget* list_;
    QVBoxLayout* listLayout_;
    bool shownSearching_ = false;
};

}  // namespace iw::file_explorer
