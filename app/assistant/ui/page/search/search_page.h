#pragma once
// The assistant's cloud file search ("/search"): a pill-shaped field with Cancel (closes the
// page), the search history (tap a term to search it again, the bin clears it) while the field
// is empty, and the results or the hint. A row shows the icon, the name and the folder's date
// or the file's format; it does nothing on a tap. UI thread only.

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace iw::assistant {

class SearchLogic;

class SearchPage : public QWidget {
    Q_OBJECT
public:
    explicit SearchPage(QWidget* parent = nullptr);
    ~SearchPage() override;

    SearchLogic& logic() const { return *logic_; }
    QLineEdit* field() const { return field_; }
    QWidget* historyBlock() const { return historyBlock_; }
    // The term buttons, oldest first.
    QList<QPushButton*> historyButtons() const;
    QPushButton* clearHistoryButton() const { return clearHistory_; }
    QLabel* hintLabel() const { return hint_; }
    // The titles of the result rows.
    QStringList resultTitles() const;

private:
    void showState();

    std::shared_ptr<SearchLogic> logic_;
    QLineEdit* field_ = nullptr;
    QWidget* historyBlock_ = nullptr;
    QWidget* historyTerms_ = nullptr;
    QList<QPushButton*> termButtons_;
    QPushButton* clearHistory_ = nullptr;
    QWidget* results_ = nullptr;
    QVBoxLayout* resultColumn_ = nullptr;
    QLabel* hint_ = nullptr;
};

}  // namespace iw::assistant
