/*
 * Fetches a note's page count into the shared state, leaving the earlier total standing when the
 * answer is 0 or less.
 */
#include "activity/controllers/total_page_refresh.h"

namespace iw::plugin_note {

QCoro::Task<> refreshTotalPageNum(std::shared_ptr<note::GetNoteTotalPageNumUseCase> useCase,
                                  std::shared_ptr<NoteState> state) {
    const QString notePath = state->notePath;
    const int total = co_await useCase->call(notePath);
    if (total > 0) state->setTotalPageNum(total);
}

}  // namespace iw::plugin_note
