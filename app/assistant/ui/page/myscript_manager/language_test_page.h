#pragma once
// The installed-languages page ("/languageTest"): a card of the installed languages (a tap
// chooses one; the chosen one carries a dot, every other downloaded one a delete button that
// asks first) over a row that opens the add-language page. It registers its
// LanguageTestLogic when made and removes it (which closes it) when destroyed. UI thread only.

#include <QList>
#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace iw::assistant {

class LanguageRow;
class LanguageTestLogic;

class LanguageTestPage : public QWidget {
    Q_OBJECT
public:
    explicit LanguageTestPage(QWidget* parent = nullptr);
    ~LanguageTestPage() override;

    const std::shared_ptr<LanguageTestLogic>& logic() const { return logic_; }
    const QList<LanguageRow*>& rows() const { return rows_; }
    QWidget* addLanguageRow() const { return addLanguage_; }

    // The delete button's action: asks, then deletes the row's pack on confirmation.
    void confirmDelete(int rowIndex);

private:
    void rebuildRows();

    std::shared_ptr<LanguageTestLogic> logic_;
    QVBoxLayout* rowsLayout_ = nullptr;
    QList<LanguageRow*> rows_;
    QWidget* addLanguage_ = nullptr;
};

}  // namespace iw::assistant
