#include "file_explorer/file_shortcuts.h"

#include "lib_base/console.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <optional>

namespace iw::file_explorer {
namespace {

std::optional<FileIntent> intentOf(int key, Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
    if (held == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_N: return FileIntent::CreateNewItemIntent;
        case Qt::Key_A: return FileIntent::SelectAllItemIntent;
        case Qt::Key_V: return FileIntent::FilePasteItemIntent;
        case Qt::Key_C: return FileIntent::FileCopyItemIntent;
        case Qt::Key_X: return FileIntent::FileCutItemIntent;
        default: return std::nullopt;
        }
    }
    if (held == Qt::NoModifier) {
        if (key == Qt::Key_Escape) return FileIntent::CancelSelectAllItemIntent;
        if (key == Qt::Key_Delete) return FileIntent::FileDeleteItemIntent;
    }
    return std::nullopt;
}

}  // namespace

FileShortcuts::FileShortcuts(QWidget* child, Action onAction, QWidget* parent)
    : QWidget(parent), onAction_(std::move(onAction)) {
    setObjectName(QStringLiteral("fileShortcuts"));
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
}

void FileShortcuts::keyPressEvent(QKeyEvent* event) {
    const std::optional<FileIntent> intent = intentOf(event->key(), event->modifiers());
    if (!intent) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    if (event->isAutoRepeat()) return;
    if (*intent == FileIntent::CreateNewItemIntent) {
        printToStdout(QStringLiteral("_createNewItem"));
        return;
    }
    if (onAction_) onAction_(*intent);
}

void FileShortcuts::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!QApplication::focusWidget() || !window()->isAncestorOf(QApplication::focusWidget())) setFocus();
}

}  // namespace iw::file_explorer
