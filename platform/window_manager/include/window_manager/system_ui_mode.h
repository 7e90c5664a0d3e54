#pragma once
// The system UI modes a page may ask for, acted on the window that shows the page: lean-back,
// immersive and sticky immersive hide the desktop's bars by showing the window full screen;
// manual shows it as a normal window again. The process uses systemUiModes(); tests install a
// recorder. UI thread only.

#include <QWidget>

namespace iw::wm {

enum class SystemUiMode { leanBack, immersive, immersiveSticky, manual };

class SystemUiModes {
public:
    virtual ~SystemUiModes() = default;
    // Does nothing without a window.
    virtual void setMode(QWidget* window, SystemUiMode mode) = 0;
};

// Full screen for every mode but manual, which restores the normal window.
class WindowSystemUiModes final : public SystemUiModes {
public:
    void setMode(QWidget* window, SystemUiMode mode) override;
};

// The process's modes: the window's unless a test installed others (nullptr restores them).
SystemUiModes& systemUiModes();
void setSystemUiModes(SystemUiModes* modes);

// Sets the mode on the top-level window that shows the widget.
void setSystemUiMode(const QWidget* widget, SystemUiMode mode);

}  // namespace iw::wm
