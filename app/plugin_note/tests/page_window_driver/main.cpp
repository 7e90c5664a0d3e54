// A test driver: one note window (its page list screen) run as the secondary window <id> of
// the multi-window host on the note <path>, driven by lines on stdin. Every command answers
// one line on stdout beginning "iw-driver: ok" (or "iw-driver: error"):
//   select <page>...   only these pages selected
//   cut | copy         the page menu's entry on the selected pages, once the clipboard holds it
//   paste <index>      the paste menu opened at that list index (the gap before the page, or
//                      the background for the end) and its entry chosen, once the edit ran
//   list               "ok pages <n>... selected <n>..."
//   clipboard          "ok <format> <payload>" of the page format the clipboard offers, or "ok none"
//   offer <text>       the text written to the clipboard in the page-move format
//   quit
// Test code only: the product has no command channel.

#include <plugin_note/activity/controllers/note_controller.h>
#include <plugin_note/activity/controllers/windows_note_page_controller.h>
#include <plugin_note/activity/pages/windows/windows_note_page_view.h>
#include <plugin_note/activity/widgets/page_list_menus.h>
#include <plugin_note/common/global.h>
#include <plugin_note/external/drag_ext.h>
#include <plugin_note/injection.h>

#include <lib_base/dependency_registry.h>
#include <lib_base/guarded_context.h>
#include <lib_base/routing/route_entry.h>
#include <lib_base/ui/loading_overlay.h>
#include <multi_window/multi_window_host.h>
#include <native_library/thread_library.h>

#include <QApplication>
#include <QScopeGuard>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QMimeData>
#include <QMouseEvent>
#include <QSocketNotifier>
#include <QWidgetAction>

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <iostream>
#include <string>

namespace iw::plugin_note {
namespace {

void answer(const QString& line) {
    std::cout << "\niw-driver: " << line.toStdString() << std::endl;
}

// Runs the event loop until done, for at most the bound.
bool waitFor(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(60)) {
    const QDeadlineTimer bound(limit);
    while (!done() && !bound.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

void settle() {
    for (int i = 0; i < 30; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    waitFor([] { return !ui::LoadingIndicator::instance().isShowing(); });
}

QString numbers(const QList<int>& values) {
    QStringList texts;
    for (const int value : values) texts.append(QString::number(value));
    return texts.join(QLatin1Char(' '));
}

class Driver {
public:
    Driver(std::shared_ptr<WindowsNotePageController> controller, WindowsNotePageView* view)
        : controller_(std::move(controller)), view_(view) {}

    bool run(const QStringList& words) {
        const QString command = words.value(0);
        if (command == QLatin1String("quit")) return false;
        if (command == QLatin1String("select")) {
            for (const note::SharedPageInfo& entry : controller_->pageList()->entries())
                entry->isSelected.setValue(words.contains(QString::number(entry->pageNum)));
            answer(QStringLiteral("ok"));
        } else if (command == QLatin1String("cut") || command == QLatin1String("copy")) {
            menuEntry(command == QLatin1String("cut") ? QStringLiteral("txt_cut") : QStringLiteral("txt_copy"));
        } else if (command == QLatin1String("paste")) {
            paste(words.value(1).toInt());
        } else if (command == QLatin1String("list")) {
            QList<int> pages;
            QList<int> selected;
            for (const note::SharedPageInfo& entry : controller_->pageList()->entries()) {
                pages.append(entry->pageNum);
                if (entry->isSelected.value()) selected.append(entry->pageNum);
            }
            answer(QStringLiteral("ok pages %1 selected %2").arg(numbers(pages), numbers(selected)));
        } else if (command == QLatin1String("clipboard")) {
            // Another window's clipboard change reaches this one through the X server.
            waitFor([] { return WindowsNotePageController::get()->clipboardOffersPages(); }, std::chrono::seconds(5));
            const QMimeData* item = QApplication::clipboard()->mimeData();
            QString format;
            if (item && item->hasFormat(note::pageMoveFormat)) format = note::pageMoveFormat;
            else if (item && item->hasFormat(note::pageCopyFormat)) format = note::pageCopyFormat;
            if (format.isEmpty()) answer(QStringLiteral("ok none"));
            else answer(QStringLiteral("ok %1 %2").arg(format, QString::fromUtf8(item->data(format))));
        } else if (command == QLatin1String("offer")) {
            auto* item = new QMimeData;
            item->setData(note::pageMoveFormat, words.mid(1).join(QLatin1Char(' ')).toUtf8());
            QApplication::clipboard()->setMimeData(item);
            waitFor([] {
                const QMimeData* offered = QApplication::clipboard()->mimeData();
                return offered && offered->hasFormat(note::pageMoveFormat);
            });
            answer(QStringLiteral("ok"));
        } else {
            answer(QStringLiteral("error unknown command"));
        }
        return true;
    }

private:
    // The page menu of the first selected page, and its entry.
    void menuEntry(const QString& labelKey) {
        const QList<note::SharedPageInfo> selected = controller_->selectedEntries();
        if (selected.isEmpty()) return answer(QStringLiteral("error nothing selected"));
        const int index = controller_->pageList()->indexOf(selected.first());
        rightPress(view_->pictureRect(index).center());
        if (!choose(labelKey)) return answer(QStringLiteral("error no page menu"));
        const QString format = labelKey == QLatin1String("txt_cut") ? note::pageMoveFormat : note::pageCopyFormat;
        const bool written = waitFor([&] {
            const QMimeData* item = QApplication::clipboard()->mimeData();
            return controller_->pendingTransfer() && item && item->hasFormat(format) &&
                   QString::fromUtf8(item->data(format)).contains(controller_->pendingTransfer()->transferId);
        });
        answer(written ? QStringLiteral("ok") : QStringLiteral("error clipboard"));
    }

    void paste(int index) {
        // As a user's paste comes after the clipboard told this window of its change.
        waitFor([this] { return controller_->clipboardOffersPages(); }, std::chrono::seconds(5));
        const std::shared_ptr<note::PageList>& list = controller_->pageList();
        if (index < list->size()) {
            const QRect cell = view_->grid()->cellRect(index);
            rightPress(QPoint(cell.left() + 5, cell.center().y()));
        } else {
            rightPress(QPoint(view_->grid()->width() - 5, view_->grid()->height() - 5));
        }
        if (!choose(QStringLiteral("txt_paste"))) return answer(QStringLiteral("error no paste menu"));
        settle();
        answer(QStringLiteral("ok"));
    }

    void rightPress(QPoint at) {
        QWidget* grid = view_->grid();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), grid->mapToGlobal(QPointF(at)), Qt::RightButton,
                          Qt::RightButton, {});
        QCoreApplication::sendEvent(grid, &press);
    }

    bool choose(const QString& labelKey) {
        QMenu* menu = view_->openMenu();
        if (!menu) return false;
        for (QAction* action : menu->actions()) {
            auto* entry = qobject_cast<QWidgetAction*>(action);
            if (entry && entry->defaultWidget()->objectName() == labelKey) {
                entry->trigger();
                return true;
            }
        }
        return false;
    }

    std::shared_ptr<WindowsNotePageController> controller_;
    WindowsNotePageView* view_;
};

// The note route as the file browser opens it in a secondary window.
QCoro::Task<> start(int windowId, QString notePath) {
    co_await note::injection::init();
    const routing::QueryPairs query{{QStringLiteral("notePath"), notePath},
                                    {QStringLiteral("windowsId"), QString::number(windowId)}};
    NoteController::get()->setRoute(routing::parseRoute(routing::routeWithQuery(QStringLiteral("/noteMainView"), query)));
}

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
    if (argc != 3) {
        std::cerr << "usage: page_window_driver <window id> <note path>" << std::endl;
        return 2;
    }
    const int windowId = std::stoi(argv[1]);
    const QString notePath = QString::fromLocal8Bit(argv[2]);
    iw::setNativeLibraryFolder(QStringLiteral(IW_BIN_DIR));
    iw::multi_window::MultiWindowHost::instance().start(windowId);

    iw::startDetached(start(windowId, notePath));
    const bool opened = waitFor([&] {
        return iw::DependencyRegistry::instance().isRegistered<NoteController>() &&
               NoteController::get()->noteState()->notePath == notePath &&
               !iw::ui::LoadingIndicator::instance().isShowing();
    });
    if (!opened) {
        answer(QStringLiteral("error open"));
        return 1;
    }
    auto controller = WindowsNotePageController::get();
    auto* view = new WindowsNotePageView(controller);
    view->resize(1000, 800);
    view->show();
    waitFor([&] { return controller->pageList()->size() == controller->noteState()->totalPageNum(); });
    settle();
    Driver driver(controller, view);
    answer(QStringLiteral("ok ready"));

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    std::string pending;
    QObject::connect(&input, &QSocketNotifier::activated, &application, [&] {
        char buffer[512];
        const ssize_t read = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (read <= 0) return QApplication::quit();
        pending.append(buffer, std::size_t(read));
        for (std::size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            const QString line = QString::fromStdString(pending.substr(0, end)).trimmed();
            pending.erase(0, end + 1);
            if (!driver.run(line.split(QLatin1Char(' '), Qt::SkipEmptyParts))) return QApplication::quit();
        }
    });
    const int status = application.exec();
    delete view;
    return status;
}
