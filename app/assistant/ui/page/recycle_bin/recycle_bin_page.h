#pragma once
// The cloud recycle bin ("/recycleBin"): Edit/Cancel and refresh in the title bar, the entries
// in a pull-to-refresh list (icon, name or "unknown", the format for a file, a tick box in
// edit mode) and, in edit mode, "Delete Forever" and "Recover" at the bottom. UI thread only.

#include <QWidget>

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;

namespace iw::assistant {

class PullToRefreshList;
class RecycleBinLogic;

class RecycleBinPage : public QWidget {
    Q_OBJECT
public:
    explicit RecycleBinPage(QWidget* parent = nullptr);
    ~RecycleBinPage() override;

    RecycleBinLogic& logic() const { return *logic_; }
    QPushButton* editButton() const { return edit_; }
    QPushButton* refreshButton() const { return refresh_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* recoverButton() const { return recover_; }
    QWidget* editBar() const { return editBar_; }
    PullToRefreshList* list() const { return list_; }
    // Per row: its tick box (none outside edit mode), title and subtitle.
    QList<QCheckBox*> tickBoxes() const;
    QStringList titles() const;
    QStringList subtitles() const;

private:
    void showEntries();

    std::shared_ptr<RecycleBinLogic> logic_;
    QPushButton* edit_ = nullptr;
    QPushButton* refresh_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* recover_ = nullptr;
    QWidget* editBar_ = nullptr;
    PullToRefreshList* list_ = nullptr;
};

}  // namespace iw::assistant
