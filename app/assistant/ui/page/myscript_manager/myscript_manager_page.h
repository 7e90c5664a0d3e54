#pragma once
// The add-language page ("/languageManager"): a search field over a card of the languages not
// installed yet, each row with its download button, or a progress bar and a cancel button
// while its pack downloads. It registers its MyscriptManagerLogic when made and removes it
// (which closes it) when destroyed. UI thread only.

#include <QList>
#include <QWidget>

#include <memory>

class QLineEdit;
class QVBoxLayout;

namespace iw::assistant {

class LanguageRow;
class MyscriptManagerLogic;

class MyscriptManagerPage : public QWidget {
    Q_OBJECT
public:
    explicit MyscriptManagerPage(QWidget* parent = nullptr);
    ~MyscriptManagerPage() override;

    const std::shared_ptr<MyscriptManagerLogic>& logic() const { return logic_; }
    QLineEdit* searchField() const { return search_; }
    const QList<LanguageRow*>& rows() const { return rows_; }

private:
    void rebuildRows();

    std::shared_ptr<MyscriptManagerLogic> logic_;
    QLineEdit* search_ = nullptr;
    QWidget* card_ = nullptr;
    QVBoxLayout* rowsLayout_ = nullptr;
    QList<LanguageRow*> rows_;
};

}  // namespace iw::assistant
