#pragma once
// The progress of a running export: its title, the progress text, a bar and "txt_cancel". The
// content follows the export's ExportProgress and the running flag; once the flag is false the
// dialog closes itself with the result false and puts the progress back to 0. Cancel clears
// the flag and cancels the controller's exports. Shown modally, not closed by Esc.

#include <plugin_note/domain/entities/export_progress.h>

#include <lib_base/ui/observable_bool.h>

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace iw::plugin_note {

class ExportProgressDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 360;

    ExportProgressDialog(QString title, std::shared_ptr<note::ExportProgress> progress, std::shared_ptr<ui::ObservableBool> running,
                         std::function<void()> cancelExport, QWidget* parent = nullptr);

    QLabel* progressText() const { return text_; }
    QProgressBar* bar() const { return bar_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    void rebuild();

    std::shared_ptr<note::ExportProgress> progress_;
    std::shared_ptr<ui::ObservableBool> running_;
    std::function<void()> cancelExport_;
    QLabel* text_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool closing_ = false;
};

}  // namespace iw::plugin_note
