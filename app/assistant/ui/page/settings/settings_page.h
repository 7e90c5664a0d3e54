#pragma once
// The settings page ("/settings"): header, drive storage, keyboard link, language, handwriting
// languages, sync folder with the overlay repair, automatic sync, cache, feedback, About and
// sign-out, in rounded blocks; the signed-in rows only while signed in. It registers its
// SettingsLogic when made and rebuilds its list on every change of it. UI thread only.

#include <QWidget>

#include <memory>

class QCheckBox;
class QLabel;
class QProgressBar;
class QVBoxLayout;

namespace iw::assistant {

class SettingsLogic;
class SimpleTile;

class SettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsPage(QWidget* parent = nullptr);
    ~SettingsPage() override;

    std::shared_ptr<SettingsLogic> logic() const { return logic_; }
    // The rows' titles, top to bottom, as shown now (the header's first line first).
    QStringList rowTitles() const;
    // The row of that title, or null.
    SimpleTile* row(const QString& title) const;
    QLabel* headerName() const { return headerName_; }
    QLabel* headerDetail() const { return headerDetail_; }
    QProgressBar* storageBar() const { return storageBar_; }
    QLabel* storageText() const { return storageText_; }
    QCheckBox* autoSyncSwitch() const;
    QWidget* repairLink() const { return repairLink_; }

private:
    void rebuild();
    QWidget* header();
    QWidget* storage();
    QWidget* syncFolder();
    QWidget* autoSync();
    QWidget* signOut();

    std::shared_ptr<SettingsLogic> logic_;
    QWidget* list_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QLabel* headerName_ = nullptr;
    QLabel* headerDetail_ = nullptr;
    QProgressBar* storageBar_ = nullptr;
    QLabel* storageText_ = nullptr;
    QWidget* autoSyncRow_ = nullptr;
    QWidget* repairLink_ = nullptr;
};

}  // namespace iw::assistant
