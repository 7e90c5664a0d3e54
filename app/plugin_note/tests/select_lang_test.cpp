// The language list of a note window: its entries over the note's languages, a choice stored
// and marked, the last entry leading to the language page and a fresh load, and one
// controller for every opening.

#include "note_window_fixture.h"
#include "service_stores.h"

#include <plugin_note/activity/controllers/select_lang_controller.h>
#include <plugin_note/activity/dialogs/note_bar_dialogs.h>
#include <plugin_note/activity/dialogs/select_lang_dialog.h>
#include <plugin_note/data/repositories/myscript_repository_impl.h>
#include <plugin_note/injection.h>

#include <file_explorer/file_routes.h>
#include <lib_base/file_open_service_factory.h>
#include <lib_base/guarded_context.h>
#include <lib_base/translation.h>

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>

namespace iw::plugin_note {
namespace {

using test_window::NoteWindowFixture;

class SelectLangTest : public NoteWindowFixture {
protected:
    void SetUp() override {
        NoteWindowFixture::SetUp();
        note::injection::locator().put(std::shared_ptr<note::MyScriptRepository>(
            std::make_shared<note::MyScriptRepositoryImpl>(std::make_shared<note::MyScriptDataSource>())));
        FileOpenServiceFactory::instance().registerCallback(QStringLiteral("openAdapter"),
                                                            [this](const QVariant& route) { adapters << route.toString(); });
    }
    void TearDown() override {
        FileOpenServiceFactory::instance().registerCallback(QStringLiteral("openAdapter"), [](const QVariant&) {});
        note::injection::locator().remove<note::MyScriptRepository>({}, RemoveMode::force);
        NoteWindowFixture::TearDown();
    }
    // Opens the list over the note window and waits until it shows its entries.
    SelectLangDialog* openList() {
        startDetached(noteBarDialogs().showSelectLangDialog(page));
        SelectLangDialog* dialog = nullptr;
        waitUntil([&] { return (dialog = page->window()->findChild<SelectLangDialog*>()) && dialog->isVisible(); });
        settle();
        return dialog;
    }
    static bool hasDot(QWidget* entry) { return entry->findChild<QWidget*>(QStringLiteral("currentDot")) != nullptr; }

    note::test_stores::ServiceStores stores;
    QStringList adapters;
};

TEST_F(SelectLangTest, EntriesChoiceAndTheLanguagePage) {
    open(file_explorer::getOpenFileRoute(writeNote(QStringLiteral("l.note"), 1), {}, 0));
    note->noteState()->setLangList({{QStringLiteral("en_US"), QStringLiteral("note_lang_en_US"), false},
                                    {QStringLiteral("de_DE"), QStringLiteral("note_lang_de_DE"), true},
                                    {QStringLiteral("fr_FR"), QStringLiteral("note_lang_fr_FR"), false}});
    SelectLangDialog* dialog = openList();
    ASSERT_EQ(dialog->entries().size(), 4);
    EXPECT_EQ(dialog->entries()[0]->findChild<QLabel*>()->text(), iw::tr(QStringLiteral("note_lang_en_US")));
    EXPECT_EQ(dialog->entries()[3]->findChild<QLabel*>()->text(), iw::tr(QStringLiteral("txt_add_languages")));
    const QList<bool> dots = {hasDot(dialog->entries()[0]), hasDot(dialog->entries()[1]), hasDot(dialog->entries()[2]),
                              hasDot(dialog->entries()[3])};
    EXPECT_EQ(dots, (QList<bool>{false, true, false, false}));
    EXPECT_NE(dialog->entries()[3]->findChild<QWidget*>(QStringLiteral("arrow")), nullptr);
    const QPoint cardAt = page->window()->mapFromGlobal(dialog->card()->mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(cardAt.y(), SelectLangDialog::kTop);
    EXPECT_EQ(cardAt.x() + dialog->card()->width(), page->window()->width() - SelectLangDialog::kRight);
    // The list is a window of its own over the note window: the shot lays it over the window's.
    QPixmap shot = page->window()->grab();
    {
        QPainter painter(&shot);
        painter.drawPixmap(page->window()->mapFromGlobal(dialog->mapToGlobal(QPoint(0, 0))), dialog->grab());
    }
    QDir().mkpath(QStringLiteral("screenshots"));
    EXPECT_TRUE(shot.save(QStringLiteral("screenshots/select_lang_dialog.png")));

    // The first entry: the list closes, the code is stored, the dot moves there.
    const std::shared_ptr<SelectLangController> controller = SelectLangController::get();
    dialog->tapEntry(0);
    waitUntil([&] { return page->window()->findChild<SelectLangDialog*>() == nullptr; });
    waitUntil([&] { return note->noteState()->langList()[0].isCurrent; });
    EXPECT_EQ(stores.settings->myScriptLanguage(), QStringLiteral("en_US"));
    EXPECT_FALSE(note->noteState()->langList()[1].isCurrent);

    // Opened again: the same controller, the list not doubled, the dot on the first.
    dialog = openList();
    EXPECT_EQ(SelectLangController::get(), controller);
    ASSERT_EQ(dialog->entries().size(), 4);
    EXPECT_TRUE(hasDot(dialog->entries()[0]));
    EXPECT_FALSE(hasDot(dialog->entries()[1]));

    // The last entry: the language page, then the languages loaded anew from the window's folder.
    QTemporaryDir resources;
    const QString folder = resources.filePath(QStringLiteral("install"));
    test::runTask(note::makeLoadDefaultLangUseCase(note::fixedRepository(note::injection::locator().find<note::MyScriptRepository>()))
                      ->call(folder));
    loadDefaultLang->folders.clear();
    langList->languages = {{QStringLiteral("ja_JP"), QStringLiteral("note_lang_ja_JP"), false}};
    dialog->tapEntry(3);
    waitUntil([&] { return note->noteState()->langList().size() == 1; });
    EXPECT_EQ(adapters, QStringList{QStringLiteral("/languageTest")});
    EXPECT_EQ(loadDefaultLang->folders, QStringList{folder});
    ASSERT_EQ(controller->state()->langList.size(), 2);
    EXPECT_EQ(controller->state()->langList[0].lang, QStringLiteral("ja_JP"));
    note::Global::reset();
}

}  // namespace
}  // namespace iw::plugin_note
