/*
 * Filters a country list as the user types and reports the country that was clicked. The list
 * given to the constructor stays whole in elements_; a change of the search text rebuilds
 * filtered_ from it and then the visible rows, so row n of the list widget stands for
 * filtered_[n]. A click goes back through that pairing to the country, emits it and closes the
 * dialog as accepted.
 */
#include "assistant/ui/widget/country_code_picker/selection_dialog.h"


#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace iw::assistant {

SelectionDialog::SelectionDialog(std::vector<PickerCountry> elements, QWidget* parent)
    : QDialog(parent), elements_(std::move(elements)), filtered_(elements_), search_(new QLineEdit()), list_(new QListWidget()),
      empty_(new QLabel(QStringLiteral("No country found"))), stack_(new QStackedWidget()) {
    setObjectName(QStringLiteral("selectionDialog"));
    setStyleSheet(QStringLiteral("QDialog#selectionDialog { background: #ffffff; border-radius: 8px; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 24, 16, 16);
    column->setSpacing(8);
    search_->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::LeadingPosition);
    search_->setClearButtonEnabled(true);
    column->addWidget(search_);
    list_->setFrameShape(QFrame::NoFrame);
    // Holds because rebuildRows gives each row the same height hint of 40.
    list_->setUniformItemSizes(true);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setTextElideMode(Qt::ElideRight);
    empty_->setAlignment(Qt::AlignCenter);
    stack_->addWidget(list_);
    stack_->addWidget(empty_);
    column->addWidget(stack_, 1);

    connect(search_, &QLineEdit::textChanged, this, &SelectionDialog::_filterElements);
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int row = list_->row(item);
        // QListWidget::row gives -1 for an item that is not in the list, so the sign is tested
        // before the cast to an unsigned index.
        if (row >= 0 && row < static_cast<int>(filtered_.size())) _selectItem(filtered_[static_cast<std::size_t>(row)]);
    });
    rebuildRows();
}

bool SelectionDialog::showsEmptyText() const { return stack_->currentWidget() == empty_; }

void SelectionDialog::_filterElements(const QString& query) {
    // Starts again from elements_, not from the last result, so deleting a character brings
    // countries back.
    filtered_.clear();
    for (const PickerCountry& country : elements_) {
        if (matchesQuery(country, query)) filtered_.push_back(country);
    }
    rebuildRows();
}

void SelectionDialog::_selectItem(const PickerCountry& country) {
    // Emitted first, so a directly connected slot has the country before accept() ends the dialog.
    emit selected(country);
    accept();
}

void SelectionDialog::rebuildRows() {
    list_->clear();
    for (const PickerCountry& country : filtered_) {
        // Passing list_ as parent appends the item and gives the list ownership; the clear() above
        // deletes the old ones.
        auto* item = new QListWidgetItem(country.toLongString(), list_);
        item->setSizeHint(QSize(0, 40));
    }
    // The cast gives both arms of the conditional a common pointer type.
    stack_->setCurrentWidget(filtered_.empty() ? static_cast<QWidget*>(empty_) : list_);
}

}  // namespace iw::assistant
