#pragma once
// The export dialog of a note window: a panel at most 392 wide with the title and a close icon,
// the formats PNG, PDF and (while a user is signed in) TXT, for PNG the three sizes, and cancel
// and confirm. A dot marks the chosen format and size; the rows are built again after every
// choice. Confirm starts the chosen format's flow in WindowsExportController, which closes the
// dialog once the flow has its target. A new dialog starts at PNG and the first size.

#include <plugin_note/activity/controllers/windows_export_controller.h>
#include <plugin_note/activity/dialogs/export_panel.h>

#include <lib_base/ui/observable_value.h>

#include <QDialog>
#include <QList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace iw::plugin_note {

class WindowsExportDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = export_panel::kMaxWidth;

    WindowsExportDialog(std::shared_ptr<WindowsExportController> controller, QList<int> pageList, QWidget* parent = nullptr);

    int format() const { return format_.value(); }
    int pngType() const { return pngType_.value(); }
    const QList<int>& pageList() const { return pageList_; }
    // The rows as built now, with their values; a row has a child "currentDot" when chosen.
    const QList<QWidget*>& formatRows() const { return formatRows_; }
    const QList<QWidget*>& sizeRows() const { return sizeRows_; }

    void tapFormat(int value) { format_.setValue(value); }
    void tapSize(int value) { pngType_.setValue(value); }
    void confirm();

private:
    void rebuild();

    std::shared_ptr<WindowsExportController> controller_;
    QList<int> pageList_;
    ui::ObservableValue<int> format_{formatPng};
    ui::ObservableValue<int> pngType_{1};
    QVBoxLayout* rows_ = nullptr;
    QList<QWidget*> formatRows_;
    QList<QWidget*> sizeRows_;
};

// Holds the pages and shows a WindowsExportDialog for them over the context's window, modal
// and not closed by Esc; completes when it closes.
class ExportDialog {
public:
    explicit ExportDialog(QList<int> pageList) : pageList_(std::move(pageList)) {}
    QCoro::Task<std::optional<bool>> show(QWidget* context) const;

private:
    QList<int> pageList_;
};

}  // namespace iw::plugin_note
