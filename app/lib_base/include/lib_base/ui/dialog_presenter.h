#pragma once
// Shows a dialog window-modally over its parent and hands its result to the awaiting caller
// (on the next turn of the event loop after it closed):
// true or false when it was closed with that result, std::nullopt when it closed without
// one (Esc on a dismissible dialog, reject(), a handler that closed it, its parent going).
// It opens the dialog with open() and awaits it; it never starts a nested event loop.

#include <QDialog>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include <optional>

namespace iw::ui {

enum class Dismissible { No, Yes };

// Takes the dialog over: it becomes a child of parent and is deleted after it closes.
// A dialog that is not dismissible ignores Esc; clicks outside never reach a modal dialog.
QCoro::Task<std::optional<bool>> showDialog(QWidget* parent, QDialog* dialog, Dismissible dismissible);

// Closes the dialog with a result for the awaiting caller (std::nullopt: no result).
void closeDialog(QDialog* dialog, std::optional<bool> result);

}  // namespace iw::ui
