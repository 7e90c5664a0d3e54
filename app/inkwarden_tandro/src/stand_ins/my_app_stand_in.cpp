#include "stand_ins/my_app_stand_in.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>

namespace iw::shell {

MyAppStandIn::MyAppStandIn(PageFactory homePage) : homePage_(std::move(homePage)) {
    if (!homePage_) homePage_ = [] { return new QWidget(); };
}

MyAppStandIn::~MyAppStandIn() { delete window_; }

QMainWindow* MyAppStandIn::createWindow() {
    auto* window = new QMainWindow();
    window->setWindowTitle(QStringLiteral("Inkwarden Tandro"));
    window->setMinimumSize(800, 600);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->installEventFilter(this);
    window_ = window;
    return window;
}

void MyAppStandIn::runMain(const QStringList& arguments) {
    route_ = arguments.isEmpty() ? QStringLiteral("/") : QStringLiteral("/?path=") + arguments.first();
    QMainWindow* window = createWindow();
    window->show();
    // Pages are built on the next turn, after start-up has registered the shell's callbacks.
    QTimer::singleShot(0, window, [this, window] { window->setCentralWidget(buildPageGuarded(homePage_, route_)); });
}

void MyAppStandIn::runSecondary(int windowId, const QString&) {
    route_ = QStringLiteral("/");
    QMainWindow* window = createWindow();
    auto* label = new QLabel(QStringLiteral("Window %1").arg(windowId));
    label->setAlignment(Qt::AlignCenter);
    window->setCentralWidget(label);
    window->show();
}

void MyAppStandIn::afterNextFrame(std::function<void()> action) { frameActions_.push_back(std::move(action)); }

bool MyAppStandIn::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Paint && !frameActions_.empty()) {
        // Runs once the paint in progress has finished.
        QTimer::singleShot(0, this, [actions = std::exchange(frameActions_, {})] {
            for (const auto& action : actions) action();
        });
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace iw::shell
