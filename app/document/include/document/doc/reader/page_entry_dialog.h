#pragma once
// The page-entry dialog of the EPUB and the CBZ and XPS page bars: the title
// "document_tip_input_page" over one digits-only field, focused at once, and no buttons. Enter
// with a number moves the reader there (0 to the first page, past the total, however long, to
// the last), waits for the page and closes; Enter on an empty field does nothing. Esc closes it.

#include <QDialog>

#include <optional>

class QLineEdit;

namespace iw::document {

class PagedReaderLogic;

class PageEntryDialog : public QDialog {
    Q_OBJECT
public:
    PageEntryDialog(PagedReaderLogic& logic, int total, QWidget* parent = nullptr);

    QLineEdit* field() const { return field_; }
    // The 0-based page the text asks for among total pages; none for an empty text.
    static std::optional<int> pageOf(const QString& text, int total);

private:
    void submit();

    PagedReaderLogic& logic_;
    int total_;
    QLineEdit* field_;
};

// Shows the dialog over the parent, modal; it goes when it closes.
PageEntryDialog* showPageEntryDialog(PagedReaderLogic& logic, int total, QWidget* parent);

}  // namespace iw::document
