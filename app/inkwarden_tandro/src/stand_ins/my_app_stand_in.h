#pragma once
// Stand-in of the application's windows until the real home window exists: a main window with
// an empty home page, or a secondary window that shows its id.

#include "inkwarden_tandro/startup_services.h"
#include "ui/page_builder.h"

#include <QMainWindow>
#include <QPointer>

namespace iw::shell {

class MyAppStandIn final : public QObject, public IApplicationUi {
public:
    // homePage builds the page of route "/"; it runs on the loop turn after the window shows.
    explicit MyAppStandIn(PageFactory homePage = {});
    ~MyAppStandIn() override;

    void runMain(const QStringList& arguments) override;
    void runSecondary(int windowId, const QString& argumentJson) override;
    void afterNextFrame(std::function<void()> action) override;
    QString currentRoute() const override { return route_; }
    bool isDialogOpen() const override { return false; }

    QMainWindow* window() const { return qobject_cast<QMainWindow*>(window_.data()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMainWindow* createWindow();

    PageFactory homePage_;
    QPointer<QWidget> window_;  // QWidget: it is compared while being destroyed
    QString route_;
    std::vector<std::function<void()>> frameActions_;
};

}  // namespace iw::shell
