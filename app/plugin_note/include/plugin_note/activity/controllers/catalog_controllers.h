#pragma once
// The controllers of the catalog's three tabs. Each is registered in the application registry
// at the first opening of the catalog after a note was opened and loads its list once when
// ready (it shows as loading from its creation); the note window removes them when it opens another note and when it closes. A load
// that fails is logged, ends the loading state (the tab shows its empty text) and is tried
// again at the next opening. A click on an entry closes the catalog with the entry's page.

#include <plugin_note/activity/states/catalog_states.h>
#include <plugin_note/activity/states/note_state.h>
#include <plugin_note/domain/usecases/catalog_usecases.h>

#include "lib_base/dependency_registry.h"

#include <QObject>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>

namespace iw::plugin_note {

// What the three controllers share: the note's state, the update signal, the retry.
class CatalogTabController : public QObject, public Lifecycle {
    Q_OBJECT
public:
    explicit CatalogTabController(std::shared_ptr<NoteState> noteState) : noteState_(std::move(noteState)) {}

    void onReady() override;
    // Loads again when the last load failed; the catalog calls it when it is built.
    void reloadIfFailed();

signals:
    void updated();

protected:
    virtual QCoro::Task<> refresh() = 0;
    // Ends a load: the error (if any) is logged and remembered for the next opening.
    void finishLoad(const char* what, std::exception_ptr error);
    // Closes the catalog that holds the context with the page.
    static void closeWithPage(QWidget* context, int page);

    std::shared_ptr<NoteState> noteState_;

private:
    bool failed_ = false;
};

class TitleController final : public CatalogTabController {
    Q_OBJECT
public:
    TitleController(std::shared_ptr<NoteState> noteState, std::shared_ptr<note::GetTitleListUseCase> useCase);
    static std::shared_ptr<TitleController> get();

    QCoro::Task<> refreshTitleList();
    void onTitleClick(QWidget* context, const note::TitleEntity& title) { closeWithPage(context, title.page); }
    void onClose() override { state.titleList.clear(); }

    TitleState state;

protected:
    QCoro::Task<> refresh() override { return refreshTitleList(); }

private:
    std::shared_ptr<note::GetTitleListUseCase> useCase_;
};

class KeywordController final : public CatalogTabController {
    Q_OBJECT
public:
    KeywordController(std::shared_ptr<NoteState> noteState, std::shared_ptr<note::GetKeyWordListUseCase> useCase);
    static std::shared_ptr<KeywordController> get();

    QCoro::Task<> refreshKeywordList();
    void onKeywordClick(QWidget* context, const note::KeyWordEntity& keyword) { closeWithPage(context, keyword.page); }

    KeywordState state;

protected:
    QCoro::Task<> refresh() override { return refreshKeywordList(); }

private:
    std::shared_ptr<note::GetKeyWordListUseCase> useCase_;
};

class FiveStarController final : public CatalogTabController {
    Q_OBJECT
public:
    FiveStarController(std::shared_ptr<NoteState> noteState, std::shared_ptr<note::GetFiveStarListUseCase> useCase);
    static std::shared_ptr<FiveStarController> get();

    QCoro::Task<> refreshFiveStarList();
    void onFiveStarClick(QWidget* context, const note::FiveStarEntity& star) { closeWithPage(context, star.page); }

    FiveStarState state;

protected:
    QCoro::Task<> refresh() override { return refreshFiveStarList(); }

private:
    std::shared_ptr<note::GetFiveStarListUseCase> useCase_;
};

// Keyword groups: by page (pages ascending, each page's texts in code-unit order) and by text
// (texts in keyword order, each text's pages ascending).
void groupKeywords(KeywordState& state, QList<note::KeyWordEntity> list);

// Removes the three controllers from the application registry.
void dropCatalogControllers();

}  // namespace iw::plugin_note
