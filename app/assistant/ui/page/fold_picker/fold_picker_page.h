#pragma once
// One level of the cloud folder picker ("/foldPicker"): the subfolders of its folder (the
// route argument, a FolderEntity; the root "0" without one) in a pull-to-refresh list. A row
// opens the next level on the same navigator. Below every level but the root, "OK" closes all
// levels with the level's folder id and "Cancel" closes all levels without one; the title bar's
// back closes this level alone. openFoldPicker opens the root level from a page and hands the
// chosen id (none when cancelled or left) to its callback. UI thread only.

#include "assistant/model/bean/file_list_beans.h"

#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QPushButton;

Q_DECLARE_METATYPE(iw::assistant::FolderEntity)

namespace iw::assistant {

class FoldPickerLogic;
class PullToRefreshList;

// Opens the picker on the navigator that shows `from`; onPicked gets the "selectId" the picker
// closed with, none when it was cancelled or left.
void openFoldPicker(QWidget* from, std::function<void(const std::optional<QString>& folderId)> onPicked);

class FoldPickerPage : public QWidget {
    Q_OBJECT
public:
    explicit FoldPickerPage(const QVariant& arguments, QWidget* parent = nullptr);
    ~FoldPickerPage() override;

    const FolderEntity& folder() const { return folder_; }
    QString titleText() const;
    PullToRefreshList* list() const { return list_; }
    // Both none on the root level.
    QPushButton* confirmButton() const { return confirm_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    void showFolders();
    void openChild(const FolderEntity& child);

    FolderEntity folder_;
    std::shared_ptr<FoldPickerLogic> logic_;
    PullToRefreshList* list_ = nullptr;
    QPushButton* confirm_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QWidget* frame_ = nullptr;
};

}  // namespace iw::assistant
