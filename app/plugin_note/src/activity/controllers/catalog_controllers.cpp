/*
 * Loads the titles, keywords and five-star pages of the open note for the catalog's tabs. A
 * controller is made on the first get(), lives in the application registry and starts its load in
 * onReady. A refresh marks its state as loading, announces that, awaits its use case and ends in
 * finishLoad, which announces the outcome. The note path comes from the shared NoteState at the
 * time of the refresh, so dropping the controllers is enough to make the next catalog read the
 * note then open.
 */
#include "plugin_note/activity/controllers/catalog_controllers.h"

#include "plugin_note/activity/dialogs/dialog_utils.h"
#include "plugin_note/activity/utils/sort_utils.h"
#include "plugin_note/injection.h"

#include "core/iw_error.h"
#include "lib_base/alog.h"
#include "lib_base/guarded_context.h"

#include <QPointer>

#include <algorithm>

namespace iw::plugin_note {
namespace {

// The repository is found in the data layer's own registry, not in the application registry that
// holds the controllers.
std::shared_ptr<note::NoteRepository> notes() { return note::injection::locator().find<note::NoteRepository>(); }

// Finds the controller or makes it, so repeated calls share one object with one state. The
// repository is looked up only when a controller has to be made.
template <class Controller, class UseCase>
std::shared_ptr<Controller> registered() {
    auto& registry = DependencyRegistry::instance();
    if (registry.isRegistered<Controller>()) return registry.find<Controller>();
    return registry.put(std::make_shared<Controller>(NoteState::get(), std::make_shared<UseCase>(notes())));
}

}  // namespace

void CatalogTabController::onReady() { startDetached(refresh()); }

// Loads again only after an error; a tab whose load ended well is not read twice, even if its list
// is empty.
void CatalogTabController::reloadIfFailed() {
    if (failed_) startDetached(refresh());
}

// The common end of a refresh. A null error means success and clears an earlier failure. Callers
// fill their state first, as updated() announces the list and the end of loading together.
void CatalogTabController::finishLoad(const char* what, std::exception_ptr error) {
    failed_ = bool(error);
    if (error) ALog(QStringLiteral("%1 not loaded: %2").arg(QLatin1String(what), iw::errorText(error)), ALogMode::warning);
    emit updated();
}

// Does nothing when the context belongs to no catalog dialog.
void CatalogTabController::closeWithPage(QWidget* context, int page) {
    if (CatalogDialog* dialog = CatalogDialog::of(context)) dialog->closeWith(page);
}

TitleController::TitleController(std::shared_ptr<NoteState> noteState, std::shared_ptr<note::GetTitleListUseCase> useCase)
    : CatalogTabController(std::move(noteState)), useCase_(std::move(useCase)) {
    state.isLoading = true;  // its load starts when the registry reports it ready
}

std::shared_ptr<TitleController> TitleController::get() { return registered<TitleController, note::GetTitleListUseCase>(); }

QCoro::Task<> TitleController::refreshTitleList() {
    QPointer<TitleController> self(this);
    // The local pointer keeps the use case alive while its task runs, even if the controller is
    // destroyed during the await.
    const std::shared_ptr<note::GetTitleListUseCase> useCase = useCase_;
    state.isLoading = true;
    emit updated();
    // The folder name is appended without a separator, so thumbnailsDirPath has to end in one:
    // "/a/" gives "/a/title_png/".
    note::GetTitleListParams params{noteState_->notePath, noteState_->thumbnailsDirPath + QStringLiteral("title_png/")};
    QList<note::TitleEntity> titles;
    std::exception_ptr error;
    try {
        QCoro::Task<QList<note::TitleEntity>> loading = useCase->call(std::move(params));
        titles = co_await std::move(loading);
    } catch (...) {
        error = std::current_exception();
    }
    // The controller can be dropped during the await; from there on only the locals are valid, so
    // the state must not be touched.
    if (!self) co_return;
    state.isLoading = false;
    // After an error the local list is still empty, so a failed refresh also clears the titles
    // shown before.
    state.titleList = titles;
    finishLoad("titles", error);
}

KeywordController::KeywordController(std::shared_ptr<NoteState> noteState, std::shared_ptr<note::GetKeyWordListUseCase> useCase)
    : CatalogTabController(std::move(noteState)), useCase_(std::move(useCase)) {
    state.isLoading = true;  // its load starts when the registry reports it ready
}

std::shared_ptr<KeywordController> KeywordController::get() {
    return registered<KeywordController, note::GetKeyWordListUseCase>();
}

QCoro::Task<> KeywordController::refreshKeywordList() {
    QPointer<KeywordController> self(this);
    const std::shared_ptr<note::GetKeyWordListUseCase> useCase = useCase_;
    state.isLoading = true;
    emit updated();
    QList<note::KeyWordEntity> list;
    std::exception_ptr error;
    try {
        QCoro::Task<QList<note::KeyWordEntity>> loading = useCase->call(noteState_->notePath);
        list = co_await std::move(loading);
    } catch (...) {
        error = std::current_exception();
    }
    if (!self) co_return;
    state.isLoading = false;
    // Runs after an error too: the empty list then empties both groupings.
    groupKeywords(state, list);
    finishLoad("keywords", error);
}

// Keeps the list as loaded and builds two groupings from it. For b on page 2, a on page 2 and b on
// page 1, the page groups are 1: b and 2: a, b. The text groups are a: 2 and b: 1, 2, given that
// compareKeyword puts a before b.
void groupKeywords(KeywordState& state, QList<note::KeyWordEntity> list) {
    state.keywordList = list;
    const auto byPage = [](const note::KeyWordEntity& a, const note::KeyWordEntity& b) { return a.page < b.page; };
    std::stable_sort(list.begin(), list.end(), byPage);
    state.keywordByPage.clear();
    for (const note::KeyWordEntity& keyword : list) {
        // The list is sorted by page here, so a page's keywords are adjacent and comparing with
        // the last group is enough.
        if (state.keywordByPage.isEmpty() || state.keywordByPage.last().first != keyword.page)
            state.keywordByPage.append(std::make_pair(keyword.page, QList<note::KeyWordEntity>()));
        QList<note::KeyWordEntity>& group = state.keywordByPage.last().second;
        group.append(keyword);
        // Within a page the order is that of plain QString comparison, while the text groups
        // follow compareKeyword.
        std::stable_sort(group.begin(), group.end(),
                         [](const note::KeyWordEntity& a, const note::KeyWordEntity& b) { return a.keyword < b.keyword; });
    }
    std::stable_sort(list.begin(), list.end(), [](const note::KeyWordEntity& a, const note::KeyWordEntity& b) {
        return sort_utils::compareKeyword(a.keyword, b.keyword) < 0;
    });
    state.keywordByText.clear();
    for (const note::KeyWordEntity& keyword : list) {
        // Searches all groups for the exact text, not just the last one, so different texts that
        // compareKeyword ranks as equal still get one group each.
        auto group = std::find_if(state.keywordByText.begin(), state.keywordByText.end(),
                                  [&](const auto& entry) { return entry.first == keyword.keyword; });
        if (group == state.keywordByText.end()) {
            state.keywordByText.append(std::make_pair(keyword.keyword, QList<note::KeyWordEntity>()));
            // The append may move the elements, so the iterator is taken anew.
            group = state.keywordByText.end() - 1;
        }
        group->second.append(keyword);
        std::stable_sort(group->second.begin(), group->second.end(), byPage);
    }
}

FiveStarController::FiveStarController(std::shared_ptr<NoteState> noteState,
                                       std::shared_ptr<note::GetFiveStarListUseCase> useCase)
    : CatalogTabController(std::move(noteState)), useCase_(std::move(useCase)) {
    state.isLoading = true;  // its load starts when the registry reports it ready
}

std::shared_ptr<FiveStarController> FiveStarController::get() {
    return registered<FiveStarController, note::GetFiveStarListUseCase>();
}

QCoro::Task<> FiveStarController::refreshFiveStarList() {
    QPointer<FiveStarController> self(this);
    const std::shared_ptr<note::GetFiveStarListUseCase> useCase = useCase_;
    state.isLoading = true;
    emit updated();
    // Reads from the thumbnails folder, where the titles use title_png; NoteController::onClose
    // hands both to the cache clean-up.
    note::GetFiveStarListParams params{noteState_->notePath, noteState_->thumbnailsDirPath + QStringLiteral("thumbnails/")};
    QList<note::FiveStarEntity> stars;
    std::exception_ptr error;
    try {
        QCoro::Task<QList<note::FiveStarEntity>> loading = useCase->call(std::move(params));
        stars = co_await std::move(loading);
    } catch (...) {
        error = std::current_exception();
    }
    if (!self) co_return;
    state.isLoading = false;
    state.fiveStarList = stars;
    finishLoad("five-star pages", error);
}

// Removes the controllers instead of emptying them. A refresh still running stops at its self
// check once its controller is destroyed.
void dropCatalogControllers() {
    auto& registry = DependencyRegistry::instance();
    registry.remove<TitleController>();
    registry.remove<KeywordController>();
    registry.remove<FiveStarController>();
}

}  // namespace iw::plugin_note
