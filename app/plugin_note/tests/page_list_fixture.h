/*
 * Opens a note and waits until the first part of its page list is there, so that a test can act on
 * the controller at once and compare the list, the states and the file. SetUp registers the note
 * controller; openNote() then writes the file, opens it and creates the page list controller, so
 * list(), pageState() and the selection helpers need openNote() first. Work runs on the Qt event
 * loop, which waitUntil() and settle() drive. The registry and the clipboard outlive a test, so
 * TearDown empties both.
 */
#pragma once
// A note window's page list over the real library: the note controller opens a paged note
// (ids "P1" ...), the page list controller is registered as a window registers it, and the
// window messages go to a recorder instead of the multi-window host.

#include "note_open_fixture.h"

#include <plugin_note/activity/controllers/note_controller.h>
#include <plugin_note/activity/controllers/windows_note_page_controller.h>
#include <plugin_note/activity/dialogs/note_bar_dialogs.h>
#include <plugin_note/common/widgets/loading_overlay_ext.h>
#include <plugin_note/domain/repositories/windows_repository.h>

#include <note_ffi/note_ffi.h>
#include <note_fixture/paged_note.h>

#include <QApplication>
#include <QDir>
#include <QClipboard>
#include <QFile>

#include <lib_base/ui/loading_overlay.h>

namespace iw::plugin_note::test_pages {

// The window messages of one window: the installed handler and the calls sent.
class RecordedWindows : public note::WindowsRepository {
public:
    // Keeps the callback where a test can reach it and call it directly, playing a notice from
    // another window.
    void setWindowsMethodCallback(note::WindowsMethodCallback callback) override { handler = std::move(callback); }
    void invokeMethod(int windowId, const QString& method, const QJsonValue& args) override {
        sent.append({windowId, method, args});
    }
    struct Call {
        int windowId;
        QString method;
        QJsonValue args;
    };
    note::WindowsMethodCallback handler;
    QList<Call> sent;
};

// Records the export dialog's pages.
class RecordedExport : public NoteBarDialogs {
public:
    // No value stands for a dialog closed without a choice.
    QCoro::Task<std::optional<int>> showCatalogDialog(QWidget*) override { co_return std::nullopt; }
    QCoro::Task<> showSelectLangDialog(QWidget*) override { co_return; }
    QCoro::Task<> showExportDialog(QWidget*, QList<int> pages) override {
        // Stores the pages and finishes at once, so the caller does not wait for a user.
        exported.append(pages);
        co_return;
    }
    QList<QList<int>> exported;
};

// Gives an empty array when the file cannot be opened. Comparing two results proves something only
// if the file is readable.
inline QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PageListTest : public note::test_open::NoteOpenTest {
protected:
    void SetUp() override {
        NoteOpenTest::SetUp();
        setClock(nullptr);  // the delete's pauses and the notes' opens run on the system clock
        note::LoadingOverlayExt::reset();
        exports = std::make_shared<RecordedExport>();
        setNoteBarDialogs(exports);
        windows = std::make_shared<RecordedWindows>();
        // Registered before any note is opened; the page list controller follows in openNote(),
        // after the note is open.
        noteController = DependencyRegistry::instance().put(std::make_shared<NoteController>(repository));
    }
    void TearDown() override {
        auto& registry = DependencyRegistry::instance();
        // The controllers go first and drain() lets their started work end; the states such work
        // may still use are removed after that, by force.
        registry.remove<WindowsNotePageController>();
        registry.remove<NoteController>();
        drain();
        registry.remove<NotePageState>({}, RemoveMode::force);
        registry.remove<NoteState>({}, RemoveMode::force);
        registry.remove<CurrentPageState>({}, RemoveMode::force);
        registry.remove<NoteWindowState>({}, RemoveMode::force);
        // The clipboard is shared by the whole process; a cut or copy left on it could be pasted
        // by the next test.
        QApplication::clipboard()->clear();
        setNoteBarDialogs(nullptr);
        note::LoadingOverlayExt::reset();
        NoteOpenTest::TearDown();
    }

    // Writes a note of `count` pages, opens it at `page` and loads the first part of its list.
    void openNote(int count, int page = 1, const QString& name = QStringLiteral("note.note")) {
        notePath = path(name.toStdString());
        // The plan is a member, so a test can change its pages before the call; resize keeps the
        // ones that are already there.
        plan.pages.resize(std::size_t(count));
        test::buildPagedNote(plan).file.writeFile(notePath.toStdString());
        NoteController::OpenArguments arguments;
        arguments.notePath = notePath;
        arguments.pageNum = page;
        test::runTask(noteController->openNote(std::move(arguments)));
        drain();
        controller = DependencyRegistry::instance().put(std::make_shared<WindowsNotePageController>(repository, windows));
        // The first part holds at most 31 entries: a note of 10 pages waits for 10, one of 100 for
        // 31.
        waitUntil([this, count] { return list()->size() == std::min(count, 31) && !ui::LoadingIndicator::instance().isShowing(); });
    }
    template <class Done>
    void waitUntil(Done done, std::chrono::seconds bound = std::chrono::seconds(30)) {
        // Keeps events running until the condition holds or the time is up. The condition is
        // called many times and once more at the end, so it must bear repeating. A timeout fails
        // the test but leaves this helper only, and the caller goes on.
        const QDeadlineTimer deadline(bound);
        while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ASSERT_TRUE(done());
    }
    // Lets started work run out.
    void settle() {
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // drain() can queue new events, so a second round follows it.
        drain();
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    // Null before openNote(): the controller is created there.
    const std::shared_ptr<note::PageList>& list() const { return controller->pageList(); }
    std::shared_ptr<NoteState> noteState() const { return noteController->noteState(); }
    std::shared_ptr<NotePageState> pageState() const { return controller->pageState(); }
    void select(std::initializer_list<int> pages) {
        // Turns page numbers into positions, so the list must be in page order and already loaded
        // up to the highest number.
        for (const int page : pages) list()->at(page - 1)->isSelected.setValue(true);
    }
    // Asks the controller and not the list, so it shows the selection that an operation would work
    // on.
    QList<int> selectedNumbers() const {
        QList<int> numbers;
        for (const note::SharedPageInfo& entry : controller->selectedEntries()) numbers.append(entry->pageNum);
        return numbers;
    }
    QList<int> listNumbers() const {
        QList<int> numbers;
        for (const note::SharedPageInfo& entry : list()->entries()) numbers.append(entry->pageNum);
        return numbers;
    }
    QStringList pageIds(const QString& file) const {
        QStringList ids;
        for (int page = 1; page <= note_ffi::fetchTotalPageNumOfNote(file); ++page) ids.append(note_ffi::fetchPageId(file, page));
        return ids;
    }

    test::PagedNotePlan plan;
    QString notePath;
    std::shared_ptr<RecordedExport> exports;
    std::shared_ptr<RecordedWindows> windows;
    std::shared_ptr<NoteController> noteController;
    std::shared_ptr<WindowsNotePageController> controller;
};

}  // namespace iw::plugin_note::test_pages
