#pragma once
// The knowledge search page ("/knowledge_base/search"): a title bar, the search field (one line,
// at most 150 characters, a search button at its end) and the results: nothing before the first
// search, "assistant_search_empty_hint" for none, else one tile per entry with the key's matches
// in bold. A search runs only on Enter or the button; a tile's tap opens the entry's detail.
// Creating the page registers its SearchLogic; destroying it removes it.

#include "knowledge_base/module/search/search_logic.h"

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QStackedWidget;
class QVBoxLayout;

namespace iw::knowledge_base {

// One piece of a highlighted content: plain, or a match of the key in bold.
struct HighlightPiece {
    QString text;
    bool bold = false;
    bool operator==(const HighlightPiece&) const = default;
};

class SearchPage final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxKeyLength = 150;

    explicit SearchPage(QWidget* parent = nullptr);
    ~SearchPage() override;

    // The content in pieces, every case-insensitive occurrence of the key bold; occurrences do
    // not overlap. Matching folds case character by character, so the positions are those of
    // the content as stored.
    static std::vector<HighlightPiece> _buildHighlightedText(const QString& content, const QString& key);

    // Takes the focus from the field and searches its text.
    void performSearch();

    SearchLogic& logic() const { return *logic_; }
    QLineEdit* field() const { return field_; }
    QLabel* emptyHint() const { return emptyHint_; }
    // The result tiles in list order.
    QList<QWidget*> tiles() const;

private:
    void showResults();

    std::shared_ptr<SearchLogic> logic_;
    QLineEdit* field_;
    QStackedWidget* body_;
    QLabel* emptyHint_;
    QVBoxLayout* list_;
};

}  // namespace iw::knowledge_base
