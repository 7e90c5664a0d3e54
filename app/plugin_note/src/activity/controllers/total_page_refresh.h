#pragma once
// Asks the note file for its page count; a count above 0 becomes the state's page count.

#include "plugin_note/activity/states/note_state.h"
#include "plugin_note/domain/usecases/note_info_usecases.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace iw::plugin_note {

QCoro::Task<> refreshTotalPageNum(std::shared_ptr<note::GetNoteTotalPageNumUseCase> useCase,
                                  std::shared_ptr<NoteState> state);

}  // namespace iw::plugin_note
