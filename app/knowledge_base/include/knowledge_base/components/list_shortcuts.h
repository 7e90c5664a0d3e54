#pragma once
// The keys of a list: Ctrl+A select all, Esc cancel the selection, Delete delete, Enter
// (consumed, nothing else). Ctrl+N, Ctrl+V and Ctrl+X have intents but no action: they pass on.
// The wrapper takes the focus when it shows and back on every press inside it; held keys
// repeating do not act.

#include <QWidget>

#include <functional>
#include <optional>

class QKeyEvent;

namespace iw::knowledge_base {

enum class ListIntent { selectAll, cancelSelectAll, deleteItem, enterItem, createNewItem, pasteItem, cutItem };

// The intent of a key press with no other modifier, if any.
std::optional<ListIntent> listIntentOf(const QKeyEvent& event);

class ListShortcuts final : public QWidget {
    Q_OBJECT
public:
    ListShortcuts(QWidget* child, std::function<void(ListIntent)> onIntent, QWidget* parent = nullptr);
    QWidget* child() const { return child_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* child_;
    std::function<void(ListIntent)> onIntent_;
};

}  // namespace iw::knowledge_base
