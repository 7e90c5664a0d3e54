#pragma once
// The adapter dialog: a page of the assistant's route table in a phone-sized modal dialog
// above whatever the window shows.
//
// openAdapter(route): while the welcome page's controller is registered or the adaptive view
// shows, it first goes back home ("backToHome") and opens the dialog 1 s later, answering
// none; otherwise it opens the dialog and answers its closing value. Opening while a dialog or
// the adaptive view shows closes the open dialogs ("nested dialog opened") and opens 500 ms
// later. The dialog is 393 x 720, rounded by 7, closed by its 56 x 56 button at the top right
// (with no value), never by a click outside; its nested navigator builds its routes with
// adapterRoute. UI thread only.

#include "lib_base/routing/route_entry.h"

#include <QDialog>
#include <QVariant>
#include <qcoro/qcorotask.h>

class QToolButton;

namespace iw::shell {

class Navigator;

// The nested navigator's routes: "/" is the target's entry of the assistant's table; any
// other name its entry there, or UnknownPage.
routing::RouteEntry adapterRoute(const routing::RouteSettings& settings, const QString& target);

class AdapterDialog final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 393;
    static constexpr int kHeight = 720;
    static constexpr int kCloseButtonSize = 56;

    explicit AdapterDialog(const QString& target, QWidget* parent = nullptr);
    Navigator* navigator() const { return navigator_; }
    QToolButton* closeButton() const { return close_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Navigator* navigator_;
    QToolButton* close_;
};

QCoro::Task<QVariant> openAdapter(QString route);
// Shows the dialog over the main window's navigator and completes with its closing value.
QCoro::Task<QVariant> _showDialog(QString route);

}  // namespace iw::shell
