#pragma once
// The two views that show a sync-folder path: the body of a dialog about a folder, and a
// one-line label for narrow places such as the settings page. UI thread only.

#include <QString>
#include <QWidget>

#include <chrono>
#include <memory>

class QLabel;

namespace iw {

class Timer;

// A message and, when the path is not empty, the path below it, wrapping over as many lines as
// it needs (a path has no spaces to break at, so it breaks anywhere), with the optional action
// at the end of the path's last line. At most 360 px wide. Takes ownership of the action.
class SyncDirectoryPathDialogContent : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 360;

    SyncDirectoryPathDialogContent(const QString& message, const QString& path, QWidget* action = nullptr,
                                   QWidget* parent = nullptr);

    QLabel* messageLabel() const { return message_; }
    QWidget* pathView() const { return path_; }  // null when the path is empty
    QWidget* action() const { return action_; }

private:
    QLabel* message_;
    QWidget* path_ = nullptr;
    QWidget* action_ = nullptr;
};

// The path on one line, centred, cut with an ellipsis when it is too long. Hovering a
// non-empty path shows the whole path in a tip above the text after 400 ms (on iw::clock()).
class SyncDirectoryPathText : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kTipDelay{400};

    explicit SyncDirectoryPathText(const QString& path, QWidget* parent = nullptr);
    ~SyncDirectoryPathText() override;

    const QString& path() const { return path_; }
    // The tip window; hidden until a hover has lasted kTipDelay.
    QLabel* tip() const { return tip_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showTip();
    void hideTip();

    QString path_;
    QLabel* tip_;
    std::unique_ptr<Timer> tipDelay_;
};

}  // namespace iw
