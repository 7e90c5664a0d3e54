/*
 * Keeps the language list of the selection view in step with the note state and stores the user's
 * choice. Changes flow from the note state through refreshData into the view's own state, followed
 * by a rebuild signal. A choice goes the other way: it is stored first, and both states are marked
 * only if that succeeds. onReady has to run before changes are followed.
 */
#include <plugin_note/activity/controllers/select_lang_controller.h>

#include <plugin_note/activity/controllers/note_controller.h>
#include <plugin_note/injection.h>

#include <lib_base/alog.h>
#include <lib_base/file_open_service_factory.h>
#include <lib_base/guarded_context.h>
#include <lib_base/translation.h>

#include <QPointer>

namespace iw::plugin_note {
namespace {

QString listText(const QList<note::LangEntity>& list) {
    QStringList parts;
    for (const note::LangEntity& entity : list)
        parts << QStringLiteral("LangEntity{lang: %1, value: %2, isCurrent: %3}")
                     .arg(entity.lang, entity.value, entity.isCurrent ? QStringLiteral("true") : QStringLiteral("false"));
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

}  // namespace

SelectLangController::SelectLangController(std::shared_ptr<NoteState> noteState, std::shared_ptr<SelectLangState> state,
                                           std::shared_ptr<note::SetCurrentLangUseCase> setCurrentLang)
    : noteState_(std::move(noteState)), state_(std::move(state)), setCurrentLang_(std::move(setCurrentLang)) {}

std::shared_ptr<SelectLangController> SelectLangController::get() {
    auto& registry = DependencyRegistry::instance();
    if (registry.isRegistered<SelectLangController>()) return registry.find<SelectLangController>();
    // The repository is handed over as a lookup function, so it is not resolved while the
    // controller is being built.
    return registry.put(std::make_shared<SelectLangController>(
        NoteState::get(), SelectLangState::get(),
        note::makeSetCurrentLangUseCase([] { return note::injection::locator().find<note::MyScriptRepository>(); })));
}

void SelectLangController::onReady() {
    listenNoteState();
    refreshData();
}

void SelectLangController::listenNoteState() {
    // onReady may run more than once; without this flag each run would add a connection and every
    // change would refresh repeatedly.
    if (listening_) return;
    listening_ = true;
    connect(noteState_.get(), &NoteState::langListChanged, this, [this] {
        ALog(QStringLiteral("_noteState.langList changge:") + listText(noteState_->langList()));
        refreshData();
    });
}

void SelectLangController::refreshData() {
    state_->langList = noteState_->langList();
    // The entry for adding languages must stay last, because setCurrentLang leaves out the final
    // element when marking.
    state_->langList.push_back({addLangEntry, iw::tr(QStringLiteral("txt_add_languages")), false});
    emit rebuild();
}

QCoro::Task<> SelectLangController::setCurrentLang(note::LangEntity entity) {
    QPointer<SelectLangController> self(this);
    const std::shared_ptr<note::SetCurrentLangUseCase> storing = setCurrentLang_;
    QCoro::Task<bool> stored = storing->call(entity.lang);
    const bool ok = co_await std::move(stored);
    if (!self || !ok) co_return;
    // The bound skips the add entry: with three languages the list has 4 elements and i runs from
    // 0 to 2. Written as i + 1, it also holds for an empty list.
    for (qsizetype i = 0; i + 1 < state_->langList.size(); ++i) state_->langList[i].isCurrent = state_->langList[i].lang == entity.lang;
    noteState_->markCurrentLang(entity.lang);
}

QCoro::Task<> SelectLangController::addLang() {
    ALog(QStringLiteral("SelectLangController addLang"));
    CallbackResult opening = FileOpenServiceFactory::instance().callFunc(QStringLiteral("openAdapter"), QVariant(QStringLiteral("/languageTest")));
    QCoro::Task<QVariant> answered = opening.outcome();
    // The answer's value is not used; the wait just delays the reload until the opened page has
    // finished. No member is touched afterwards, so no guard is needed.
    co_await std::move(answered);
    ALog(QStringLiteral("SelectLangController addLang load lang"));
    startDetached(NoteController::get()->loadLang(note::lastLoadedLangFolder()));
}

}  // namespace iw::plugin_note
