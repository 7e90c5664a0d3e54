#pragma once
// FileShortcuts: the file views' key bindings around a child. Each binding needs exactly its
// modifiers (Ctrl alone or none; Num Lock ignored) and fires once per press, not while the key
// repeats. Ctrl+N is handled here; the other intents go to the action. It takes the keyboard
// focus when shown and nothing else holds it.

#include <QWidget>

#include <functional>

namespace iw::file_explorer {

enum class FileIntent {
    CreateNewItemIntent,        // Ctrl+N
    SelectAllItemIntent,        // Ctrl+A
    CancelSelectAllItemIntent,  // Escape
    FileDeleteItemIntent,       // Delete
    FilePasteItemIntent,        // Ctrl+V
    FileCopyItemIntent,         // Ctrl+C
    FileCutItemIntent,          // Ctrl+X
};

class FileShortcuts final : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<void(FileIntent intent)>;
    // Takes ownership of the child.
    FileShortcuts(QWidget* child, Action onAction, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Action onAction_;
};

}  // namespace iw::file_explorer
