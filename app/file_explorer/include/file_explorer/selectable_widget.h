#pragma once
// SelectableWidget: a list of tiles with its own selection. A press with Ctrl toggles the item;
// with Shift it selects the range from the anchor (nothing without one); a plain press toggles
// the item alone. The anchor is the last pressed item. Select-all selects everything unless
// everything is selected, then clears; Delete hands the selected indices (ascending) to the
// delete callback; a double click opens the item. New items (count or builder) clear it all.

#include "file_explorer/file_shortcuts.h"

#include <QWidget>

#include <functional>
#include <vector>

class QVBoxLayout;

namespace iw::file_explorer {

class SelectableWidget final : public QWidget {
    Q_OBJECT
public:
    using ItemBuilder = std::function<QWidget*(int index)>;
    using DeleteCallback = std::function<void(const std::vector<int>& indices)>;
    using OpenCallback = std::function<void(int index)>;

    SelectableWidget(DeleteCallback onDelete, OpenCallback onOpen, QWidget* parent = nullptr);

    // Rebuilds the items; every flag cleared.
    void setItems(int count, ItemBuilder builder);
    int count() const { return static_cast<int>(flags_.size()); }
    QWidget* item(int index) const { return tiles_.at(index); }

    void press(int index, Qt::KeyboardModifiers modifiers);
    // The shortcuts' intents: select-all and delete act, the others do nothing.
    void handle(FileIntent intent);
    std::vector<int> selectedIndices() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paintSelection();

    DeleteCallback onDelete_;
    OpenCallback onOpen_;
    QVBoxLayout* rows_;
    std::vector<QWidget*> tiles_;
    std::vector<bool> flags_;
    int anchor_ = -1;
};

}  // namespace iw::file_explorer
