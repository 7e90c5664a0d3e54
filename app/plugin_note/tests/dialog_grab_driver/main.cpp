// A test driver: the note <note path> in a note window on the X server of $DISPLAY, as the
// program shows it (its main page in a main window, the base layers over it, the UI effects
// on), then the Go to Page dialog opened from the window's menu as a user opens it. Once the
// dialog is shown and the window system has exposed it (and a moment later, for its first
// paint), the driver grabs the whole screen from the X server once and saves it to
// <screen png>, with the dialog's own picture of its title's area in <title png>, and answers
// one line on stdout:
//   iw-driver: ok <dialog x y w h> <title x y w h>   (screen coordinates)
// or "iw-driver: error <what>". Test code only.

#include <plugin_note/activity/controllers/note_controller.h>
#include <plugin_note/activity/pages/note_main_page.h>
#include <plugin_note/injection.h>

#include <lib_base/dependency_registry.h>
#include <lib_base/guarded_context.h>
#include <lib_base/routing/route_entry.h>
#include <lib_base/ui/easy_toast_overlay.h>
#include <lib_base/ui/loading_overlay.h>
#include <lib_base/ui/message_dialog.h>
#include <lib_base/ui/popup_menu/popup_menu_item.h>
#include <lib_base/ui/popup_menu/popup_menu_button.h>
#include <lib_base/ui/popup_menu/popup_menu_route.h>
#include <native_library/thread_library.h>

#include <QApplication>
#include <QScopeGuard>
#include <QDeadlineTimer>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <functional>
#include <iostream>

namespace iw::plugin_note {
namespace {

int answer(const QString& line, int status) {
    std::cout << "\niw-driver: " << line.toStdString() << std::endl;
    return status;
}

bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    const QDeadlineTimer bound(limit);
    while (!done() && !bound.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

void runFor(std::chrono::milliseconds span) {
    const QDeadlineTimer bound(span);
    while (!bound.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

QString rectText(QRect rect) {
    return QStringLiteral("%1 %2 %3 %4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

QCoro::Task<> start() { co_await note::injection::init(); }

}  // namespace
}  // namespace iw::plugin_note

int main(int argc, char** argv) {
    using namespace iw::plugin_note;
    QApplication application(argc, argv);
    // The entries close while the application lives, as at the program's quit.
    const auto closing = qScopeGuard([] {
        iw::DependencyRegistry::instance().clear();
        iw::note::injection::locator().clear();
    });
    QApplication::setEffectEnabled(Qt::UI_General, true);  // as the program runs
    if (argc != 4) {
        std::cerr << "usage: dialog_grab_driver <note path> <screen png> <title png>" << std::endl;
        return 2;
    }
    const QString notePath = QString::fromLocal8Bit(argv[1]);
    const QString screenPng = QString::fromLocal8Bit(argv[2]);
    const QString titlePng = QString::fromLocal8Bit(argv[3]);
    iw::setNativeLibraryFolder(QStringLiteral(IW_BIN_DIR));

    bool ready = false;
    iw::startDetached([](bool& ready) -> QCoro::Task<> {
        co_await start();
        ready = true;
    }(ready));
    if (!waitFor([&] { return ready; })) return answer(QStringLiteral("error registrations"), 1);

    QMainWindow window;
    window.resize(1200, 800);
    auto* frame = new QWidget(&window);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    const QString route = iw::routing::routeWithQuery(QStringLiteral("/noteMainView"), {{QStringLiteral("notePath"), notePath}});
    auto* page = static_cast<WindowsNoteMainPage*>(buildNoteMainPage(iw::routing::parseRoute(route)));
    layout->addWidget(page);
    window.setCentralWidget(frame);
    new iw::ui::LoadingOverlay(frame);
    new iw::ui::EasyToastOverlay(frame);
    window.show();

    const std::shared_ptr<NoteController> note = NoteController::get();
    if (!waitFor([&] {
            return note->noteState()->notePath == notePath && note->noteState()->totalPageNum() > 0 &&
                   !iw::ui::LoadingIndicator::instance().isShowing();
        }))
        return answer(QStringLiteral("error open"), 1);
    runFor(std::chrono::milliseconds(500));

    page->menuButton()->click();
    iw::ui::PopupMenuRoute* menu = nullptr;
    if (!waitFor([&] { return (menu = window.findChild<iw::ui::PopupMenuRoute*>()) != nullptr; }, std::chrono::seconds(5)))
        return answer(QStringLiteral("error no menu"), 1);
    runFor(std::chrono::milliseconds(400));  // the menu's opening motion
    menu->entries().value(0)->handleTap();

    QPointer<iw::ui::MessageDialog> dialog;
    const bool exposed = waitFor(
        [&] {
            dialog = window.findChild<iw::ui::MessageDialog*>();
            return dialog && dialog->isVisible() && dialog->windowHandle() && dialog->windowHandle()->isExposed();
        },
        std::chrono::seconds(10));
    if (!exposed) return answer(QStringLiteral("error no dialog"), 1);
    runFor(std::chrono::milliseconds(300));

    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    QLabel* title = dialog->titleLabel();
    // The dialog's own picture of the title's area: its background, then the label over it.
    const QPixmap ownTitle = dialog->grab(QRect(title->mapTo(dialog.data(), QPoint(0, 0)), title->size()));
    if (screen.isNull() || !screen.save(screenPng) || !ownTitle.save(titlePng))
        return answer(QStringLiteral("error grab"), 1);
    const QRect dialogRect(dialog->mapToGlobal(QPoint(0, 0)), dialog->size());
    const QRect titleRect(title->mapToGlobal(QPoint(0, 0)), title->size());
    return answer(QStringLiteral("ok %1 %2").arg(rectText(dialogRect), rectText(titleRect)), 0);
}
