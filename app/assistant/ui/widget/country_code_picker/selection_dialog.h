#pragma once
// The searchable list of countries the calling-code picker opens: a search field over one row
// per matching country ("+86 China"); a tap on a row chooses that country and closes the
// dialog. No match shows "No country found". UI thread only.

#include "assistant/ui/widget/country_code_picker/picker_countries.h"

#include <QDialog>

#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QStackedWidget;

namespace iw::assistant {

class SelectionDialog : public QDialog {
    Q_OBJECT
public:
    explicit SelectionDialog(std::vector<PickerCountry> elements, QWidget* parent = nullptr);

    const std::vector<PickerCountry>& filteredElements() const { return filtered_; }
    QLineEdit* searchField() const { return search_; }
    QListWidget* list() const { return list_; }
    // Whether the no-match text shows instead of the rows.
    bool showsEmptyText() const;

    void _filterElements(const QString& query);
    void _selectItem(const PickerCountry& country);

signals:
    void selected(const PickerCountry& country);

private:
    void rebuildRows();

    std::vector<PickerCountry> elements_;
    std::vector<PickerCountry> filtered_;
    QLineEdit* search_;
    QListWidget* list_;
    QLabel* empty_;
    QStackedWidget* stack_;
};

}  // namespace iw::assistant
