#pragma once
// The language list's controller: it keeps the list state in step with the note's languages
// (rebuilt when it becomes ready and after every change of NoteState.langList), stores a chosen
// language and marks it, and leads to the language page, after which the note's languages are
// loaded again from the folder this window last loaded. Made at the first get, found again
// afterwards. UI thread only.

#include <plugin_note/activity/states/note_state.h>
#include <plugin_note/activity/states/select_lang_state.h>
#include <plugin_note/domain/usecases/lang_usecases.h>

#include <lib_base/dependency_registry.h>

#include <QObject>
#include <qcoro/qcorotask.h>

#include <memory>

namespace iw::plugin_note {

// The code of the last entry.
inline const QString addLangEntry = QStringLiteral("Add Lang");

class SelectLangController : public QObject, public Lifecycle {
    Q_OBJECT
public:
    SelectLangController(std::shared_ptr<NoteState> noteState, std::shared_ptr<SelectLangState> state,
                         std::shared_ptr<note::SetCurrentLangUseCase> setCurrentLang);
    static std::shared_ptr<SelectLangController> get();

    const std::shared_ptr<SelectLangState>& state() const { return state_; }

    void onReady() override;
    void listenNoteState();
    void refreshData();
    // Stores the entry's language; once stored it is the one marked.
    QCoro::Task<> setCurrentLang(note::LangEntity entity);
    QCoro::Task<> addLang();

signals:
    // The list changed: the dialog rebuilds its entries.
    void rebuild();

private:
    std::shared_ptr<NoteState> noteState_;
    std::shared_ptr<SelectLangState> state_;
    std::shared_ptr<note::SetCurrentLangUseCase> setCurrentLang_;
    bool listening_ = false;
};

}  // namespace iw::plugin_note
