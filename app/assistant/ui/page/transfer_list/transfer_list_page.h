#pragma once
// The transfer list ("/transferList", parameter "type" naming the first tab): Edit/Cancel in
// the title bar, the Downloads, Uploads and Inkwarden Linking tabs, and in edit mode a bar
// with Select All/Deselect All and Delete. Choosing another tab ends edit mode. UI thread only.

#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class QPushButton;
class QStackedWidget;
class QTabBar;

namespace iw::assistant {

class DownloadListPage;
class TransferListLogic;

class TransferListPage : public QWidget {
    Q_OBJECT
public:
    explicit TransferListPage(const std::optional<QString>& type, QWidget* parent = nullptr);
    ~TransferListPage() override;

    TransferListLogic& logic() const { return *logic_; }
    QTabBar* tabs() const { return tabs_; }
    DownloadListPage* list(int tab) const { return lists_[static_cast<std::size_t>(tab)]; }
    QPushButton* editButton() const { return edit_; }
    QPushButton* selectAllButton() const { return selectAll_; }
    QPushButton* deleteButton() const { return delete_; }
    QWidget* editBar() const { return editBar_; }

private:
    void showLists();
    void showEditMode();

    std::shared_ptr<TransferListLogic> logic_;
    QTabBar* tabs_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    std::array<DownloadListPage*, 3> lists_{};
    QPushButton* edit_ = nullptr;
    QPushButton* selectAll_ = nullptr;
    QPushButton* delete_ = nullptr;
    QWidget* editBar_ = nullptr;
};

}  // namespace iw::assistant
