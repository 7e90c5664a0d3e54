#pragma once
// The language list of a note window: a white card at the window's top right (52 px below its
// top, 8 px from its right edge) over a transparent barrier, one 41 px entry per language with
// a dot on the current one, and last the entry with the arrow that leads to the language page.
// A tap closes the list first, then stores the language or opens the page through the
// controller. Made over SelectLangController::get(); rebuilt when the controller asks.

#include <QDialog>
#include <QList>

#include <memory>

namespace iw::plugin_note {

class SelectLangController;

class SelectLangDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kEntryHeight = 41;
    static constexpr int kWidth = 230;
    static constexpr int kMaxHeight = 600;
    static constexpr int kTop = 52;
    static constexpr int kRight = 8;

    explicit SelectLangDialog(std::shared_ptr<SelectLangController> controller, QWidget* parent = nullptr);

    // The entries in list order; each has a child "currentDot" when current and the last one a
    // child "arrow".
    const QList<QWidget*>& entries() const { return entries_; }
    QWidget* card() const { return card_; }
    // The tap on an entry.
    void tapEntry(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void rebuild();
    void placeOverWindow();

    std::shared_ptr<SelectLangController> controller_;
    QWidget* card_ = nullptr;
    QWidget* list_ = nullptr;
    QList<QWidget*> entries_;
};

}  // namespace iw::plugin_note
