#pragma once
// The sync overlay test page ("/syncOverlayTest"): cards for the platform, the sync root, the
// target, the four statuses, the batch and refresh actions, the last error and the first 20
// log lines; only a progress mark while an action runs. Fixed texts. UI thread only.

#include "assistant/ui/page/sync_overlay_test/sync_overlay_test_logic.h"

#include <QHash>
#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;

namespace iw::assistant {

class SyncOverlayTestPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShownLogLines = 20;

    explicit SyncOverlayTestPage(SyncOverlayTestLogic::Picker picker = {}, QWidget* parent = nullptr);
    ~SyncOverlayTestPage() override;

    SyncOverlayTestLogic& logic() const { return *logic_; }
    // By its text ("读取状态", "synced", ...).
    QPushButton* button(const QString& text) const { return buttons_.value(text); }
    QLabel* errorLabel() const { return error_; }
    QWidget* errorCard() const { return errorCard_; }
    QStringList shownLogLines() const;

private:
    void showState();
    QPushButton* addButton(QVBoxLayout* card, const QString& text, std::function<QCoro::Task<>()> action);

    std::shared_ptr<SyncOverlayTestLogic> logic_;
    QHash<QString, QPushButton*> buttons_;
    QStackedLayout* stack_ = nullptr;
    QLabel* info_ = nullptr;
    QLabel* supported_ = nullptr;
    QLabel* root_ = nullptr;
    QLabel* targetHeading_ = nullptr;
    QLabel* target_ = nullptr;
    QLabel* status_ = nullptr;
    QWidget* errorCard_ = nullptr;
    QLabel* error_ = nullptr;
    QVBoxLayout* logColumn_ = nullptr;
};

}  // namespace iw::assistant
