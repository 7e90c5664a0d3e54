/*
 * Keeps one journal pointer per thread, which nested scopes save and put back.
 */
#include "journal.h"

namespace iink::stand_in {
namespace {

thread_local Journal* installed = nullptr;

}  // namespace

std::vector<std::string> Journal::names() const {
    std::vector<std::string> names;
    for (const auto& call : calls_) names.push_back(call.name);
    return names;
}

// Scopes must end in reverse order, on the thread that opened them.
JournalScope::JournalScope(Journal& journal) : previous_(installed) { installed = &journal; }
JournalScope::~JournalScope() { installed = previous_; }

Journal* currentJournal() { return installed; }

}  // namespace iink::stand_in
