#pragma once
// The server selection page: while loading a busy indicator only; else the explanation and one
// row per offered server (radio button and description), over a bottom bar with "Next",
// enabled while a server is chosen. It registers its SelectServerLogic when made and removes
// it when destroyed. UI thread only.

#include <QList>
#include <QVariant>
#include <QWidget>

#include <memory>

class QPushButton;
class QRadioButton;
class QStackedWidget;
class QVBoxLayout;

namespace iw::assistant {

class SelectServerLogic;

class SelectServerPage : public QWidget {
    Q_OBJECT
public:
    explicit SelectServerPage(QVariant arguments = {}, QWidget* parent = nullptr);
    ~SelectServerPage() override;

    const std::shared_ptr<SelectServerLogic>& logic() const { return logic_; }
    QPushButton* nextButton() const { return next_; }
    const QList<QRadioButton*>& serverRows() const { return rows_; }
    bool showsLoading() const;

    // The "next" button's action.
    void _onConfirm();

private:
    void rebuildRows();
    void showSelection();

    std::shared_ptr<SelectServerLogic> logic_;
    QStackedWidget* stack_ = nullptr;
    QVBoxLayout* rowsLayout_ = nullptr;
    QList<QRadioButton*> rows_;
    QPushButton* next_ = nullptr;
};

}  // namespace iw::assistant
