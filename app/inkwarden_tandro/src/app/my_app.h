#pragma once
// MyApp: the application's windows. The main window ("Inkwarden Tandro") holds the main
// navigator over the route table, under the three layers of the base widgets (the outer float
// layer, the loading mask and the toasts); a secondary window shows the route of its argument.
// The locale and the theme are chosen when a window is made; the first page is built on the
// loop turn after the window shows, so its controller finds what start-up registers last.
// The window manager follows the main window.

#include "inkwarden_tandro/startup_services.h"
#include "navigation/navigator.h"
#include "ui/home/home_neighbours.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

namespace iw::shell {

class MyApp final : public QObject, public IApplicationUi {
    Q_OBJECT
public:
    // With neighbours, the home page registers the home controller over them; without, the
    // home page registers nothing.
    explicit MyApp(std::function<HomeNeighbours()> homeNeighbours = {});
    ~MyApp() override;

    void runMain(const QStringList& arguments) override;
    void runSecondary(int windowId, const QString& argumentJson) override;
    void afterNextFrame(std::function<void()> action) override;
    QString currentRoute() const override;
    bool isDialogOpen() const override;

    QMainWindow* window() const { return qobject_cast<QMainWindow*>(window_.data()); }
    Navigator* navigator() const { return navigator_; }
    const QString& initialRoute() const { return initialRoute_; }
    std::optional<int> windowId() const { return windowId_; }

    // What closing the main window does instead of closing it (none: it closes).
    static void setCloseHandler(std::function<void()> handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startWindow();

    std::function<HomeNeighbours()> homeNeighbours_;
    QString initialRoute_;
    std::optional<int> windowId_;
    QPointer<QWidget> window_;  // QWidget: it is compared while being destroyed
    QPointer<Navigator> navigator_;
    std::vector<std::function<void()>> frameActions_;
};

}  // namespace iw::shell
