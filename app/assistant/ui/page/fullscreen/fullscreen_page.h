#pragma once
// The system UI mode test page ("/fullscreen"): a title bar "fullscreen" that fades out while
// full screen, a FullscreenWidget around the text "haahah" (the text "error" without the
// share_temp file path), and a dark bar of "leanBack", "new Page" (this route again on the
// page's navigator), "immersive" and "immersiveSticky", hidden while full screen. The modes act
// on the window that shows the page. UI thread only.

#include <QObject>
#include <QWidget>

#include <functional>
#include <memory>

class QPushButton;

namespace iw::assistant {

// Flips full screen on each click: lean-back, then manual again; removed, it restores manual.
// Each change is told to the callbacks of SystemUI::changeList, where its own onChange stands once.
class FullscreenWidget : public QWidget {
    Q_OBJECT
public:
    FullscreenWidget(QWidget* child, std::function<void(bool fullScreen)> onChange, QWidget* parent = nullptr);
    ~FullscreenWidget() override;

    bool isFullscreen() const { return fullscreen_; }
    void toggleFullScreen();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void exitFullScreen();
    void tell(bool fullScreen);

    std::shared_ptr<std::function<void(bool)>> onChange_;
    bool fullscreen_ = false;
};

class FullscreenLogic : public QObject {
    Q_OBJECT
public:
    bool isFullscreen() const { return fullscreen_; }
    void setFullscreen(bool fullscreen);
    // "<cache>/share_temp/26359877-f4ad-4199-90cc-19d9203f4c2c.pdf"; the file is not opened.
    static QString loadFile();

signals:
    void fullscreenChanged(bool fullscreen);

private:
    bool fullscreen_ = false;
};

class FullscreenPage : public QWidget {
    Q_OBJECT
public:
    explicit FullscreenPage(QWidget* parent = nullptr);
    ~FullscreenPage() override;

    FullscreenWidget* tapArea() const { return tapArea_; }
    QWidget* titleBar() const { return titleBar_; }
    QWidget* buttonBar() const { return buttonBar_; }
    // leanBack, new Page, immersive, immersiveSticky.
    const QList<QPushButton*>& buttons() const { return buttons_; }

private:
    std::shared_ptr<FullscreenLogic> logic_;
    FullscreenWidget* tapArea_ = nullptr;
    QWidget* titleBar_ = nullptr;
    QWidget* buttonBar_ = nullptr;
    QList<QPushButton*> buttons_;
};

}  // namespace iw::assistant
