#pragma once
// The migration dialog: while running, the progress bar, "done / total", the current entry and
// the status, with Cancel (while it may) and a "Please wait..." button that does nothing;
// after a failure the status with Back and Retry. Rebuilt on every change of its controller.
// No button closes it by itself. UI thread only.

#include <QDialog>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace iw::assistant {

class SyncDirectoryMigrationLogic;

class SyncDirectoryMigrationDialog : public QDialog {
    Q_OBJECT
public:
    explicit SyncDirectoryMigrationDialog(std::shared_ptr<SyncDirectoryMigrationLogic> logic, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return title_; }
    QProgressBar* progressBar() const { return bar_; }
    QLabel* countLabel() const { return count_; }
    QLabel* statusLabel() const { return status_; }
    // Null when the layout has no such button.
    QPushButton* button(const QString& text) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rebuild();

    std::shared_ptr<SyncDirectoryMigrationLogic> logic_;
    QWidget* content_ = nullptr;
    QLabel* title_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QLabel* count_ = nullptr;
    QLabel* status_ = nullptr;
};

}  // namespace iw::assistant
