#pragma once
// The loading indicator: a modal mask over the window with a spinner and a status text.
// LoadingIndicator holds what is shown, for the whole process; LoadingOverlay is the layer
// that the shell installs on the window (below the toast layer) and that draws it.
// Showing again replaces what is shown. UI thread only.

#include <QObject>
#include <QString>
#include <QWidget>

class QLabel;

namespace iw::ui {

enum class LoadingMask { Light, Dark };
enum class TapToClose { No, Yes };

class LoadingIndicator : public QObject {
    Q_OBJECT
public:
    static LoadingIndicator& instance();

    void show(const QString& status, LoadingMask mask = LoadingMask::Light, TapToClose tap = TapToClose::No);
    void dismiss();

    bool isShowing() const { return showing_; }
    QString status() const { return status_; }
    LoadingMask mask() const { return mask_; }
    TapToClose tapToClose() const { return tap_; }

signals:
    void changed();

private:
    LoadingIndicator() = default;

    bool showing_ = false;
    QString status_;
    LoadingMask mask_ = LoadingMask::Light;
    TapToClose tap_ = TapToClose::No;
};

class LoadingSpinner;

class LoadingOverlay : public QWidget {
    Q_OBJECT
public:
    explicit LoadingOverlay(QWidget* window);

    QString statusText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void render();

    QLabel* status_;
    LoadingSpinner* spinner_;
};

}  // namespace iw::ui
