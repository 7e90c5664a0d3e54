/*
 * Opens a page of the assistant's route table in a modal dialog over the main window's navigator.
 * openAdapter decides whether to go home first, _showDialog clears a dialog that is already open
 * and awaits the closing value, and AdapterDialog holds a nested Navigator whose routes come from
 * adapterRoute. The functions share no state except the two navigators, which they look up by id
 * when needed.
 */
#include "adapter/adapter_dialog.h"

#include "assistant/routes/route_config.h"
#include "core/clock.h"
#include "lib_base/console.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/file_open_service_factory.h"
#include "lib_base/guarded_context.h"
#include "core/iw_error.h"
#include "lib_base/ui/ui_theme.h"
#include "navigation/navigator.h"
#include "navigation/navigator_ids.h"
#include "ui/splash/splash_logic.h"
#include "ui/unknown/unknown_page.h"

#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

using namespace std::chrono_literals;

namespace iw::shell {
namespace {

constexpr auto kReopenDelay = 500ms;
constexpr auto kAfterHomeDelay = 1s;

// Throws instead of returning null, so callers can use the reference directly. Within a coroutine
// the exception reaches whoever awaits the task.
Navigator& mainNavigator() {
    Navigator* navigator = Navigator::withId(kMainNavigatorId);
    if (!navigator) throw IwError(QStringLiteral("the main window has no navigator yet"));
    return *navigator;
}

// A dialog closed without a value gives an invalid QVariant, which stays distinct from a closing
// value of false.
QVariant variantOf(const std::optional<bool>& result) { return result ? QVariant(*result) : QVariant(); }

// Each task is made before it is awaited: GCC 12 destroys temporaries of a co_await expression
// (arguments included) twice.
QCoro::Task<> showDialogDetached(QString route) {
    // The closing value is dropped here, since nobody waits for a dialog opened by the timer.
    QCoro::Task<QVariant> shown = _showDialog(std::move(route));
    co_await std::move(shown);
}

}  // namespace

// The dialog pushes "/" as its first route, so "/" stands for the target here; other names are
// looked up as they are.
routing::RouteEntry adapterRoute(const routing::RouteSettings& settings, const QString& target) {
    const routing::RouteTable& pages = assistant::RouteConfig::getPages();
    const QString name = settings.name == QStringLiteral("/") ? target : settings.name;
    const routing::RouteEntry* entry = routing::findRoute(pages, name);
    if (!entry) {
        routing::RouteEntry unknown = unknownRoute();
        // The unknown page keeps the name that was asked for, which is "/" when the target itself
        // has no entry.
        unknown.name = settings.name;
        return unknown;
    }
    // A copy, because the table is shared and the changes below concern this dialog only.
    routing::RouteEntry found = *entry;
    if (settings.name == QStringLiteral("/")) {
        // The page must see the target's own settings and not those of "/", so the target is
        // parsed again with the arguments of the root push.
        found.page = [page = entry->page, target](const routing::RouteSettings& rootSettings) {
            return page(routing::parseRoute(target, rootSettings.arguments));
        };
    } else {
        found.transition = routing::RouteTransition::horizontalSlide;
    }
    return found;
}

AdapterDialog::AdapterDialog(const QString& target, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("adapterDialog"));
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setModal(true);
    setFixedSize(kWidth, kHeight);
    // The target is captured by value: routes are built after the constructor has returned, when
    // the caller's string may be gone.
    navigator_ = new Navigator([target](const routing::RouteSettings& settings) { return adapterRoute(settings, target); },
                               kNestedNavigatorId, this);
    close_ = new QToolButton(this);
    close_->setObjectName(QStringLiteral("adapterClose"));
    close_->setFixedSize(kCloseButtonSize, kCloseButtonSize);
    close_->setText(QStringLiteral("✕"));
    close_->setAutoRaise(true);
    // An auto-raise button draws no panel at rest, so the filled background keeps the page beneath
    // from showing through.
    QPalette palette = close_->palette();
    palette.setColor(QPalette::Button, ui::uiTheme().pageBackground);
    close_->setPalette(palette);
    close_->setAutoFillBackground(true);
    connect(close_, &QToolButton::clicked, this, [this] { ui::closeDialog(this, std::nullopt); });
    navigator_->push(QStringLiteral("/"));
}

// The navigator fills the dialog and the button is raised above it, at x = 393 - 56 = 337. The
// mask cuts the navigator's square corners, which would otherwise paint over the rounded ones; its
// radius must match the one in paintEvent.
void AdapterDialog::resizeEvent(QResizeEvent* event) {
    navigator_->setGeometry(rect());
    close_->move(width() - kCloseButtonSize, 0);
    close_->raise();
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(rect()), 7, 7);
    navigator_->setMask(QRegion(rounded.toFillPolygon().toPolygon()));
    QDialog::resizeEvent(event);
}

// With a translucent window, whatever is not painted stays see-through, so this rectangle supplies
// the dialog's background and leaves the corners clear.
void AdapterDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ui::uiTheme().pageBackground);
    painter.drawRoundedRect(QRectF(rect()), 7, 7);
}

QCoro::Task<QVariant> _showDialog(QString route) {
    Navigator* nested = Navigator::withId(kNestedNavigatorId);
    if (nested && nested->isVisible()) {
        printToStdout(QStringLiteral("nested dialog opened"));
        mainNavigator().closeDialogs();
        co_await clock().sleep(kReopenDelay);
    }
    // Looked up after the wait, since the main window's navigator could have changed during the
    // sleep.
    Navigator& main = mainNavigator();
    auto* dialog = new AdapterDialog(route);
    const std::optional<bool> result = co_await main.showDialog(dialog, ui::Dismissible::No);
    co_return variantOf(result);
}

// Has two outcomes: the direct path completes when the dialog closes, with its value, while the
// path through home completes at once with an invalid QVariant and leaves the dialog to the timer.
QCoro::Task<QVariant> openAdapter(QString route) {
    const bool splashShows = DependencyRegistry::instance().isRegistered<SplashLogic>();
    if (!splashShows && mainNavigator().currentRoute() != QStringLiteral("/adaptiveView")) {
        QCoro::Task<QVariant> shown = _showDialog(std::move(route));
        co_return co_await std::move(shown);
    }
    FileOpenServiceFactory::instance().callFunc(QStringLiteral("backToHome"));
    // The route is captured by value because this coroutine has finished by the time the timer
    // fires.
    clock().singleShot(kAfterHomeDelay, &mainNavigator(), [route] { startDetached(showDialogDetached(route)); });
    co_return QVariant();
}

}  // namespace iw::shell
