#pragma once
// The calls the stand-in engine received, for the library's tests: a journal installed on a
// thread is handed to each engine created there, and every object of that engine writes to it.

#include "sdk/iink.h"

#include <string>
#include <vector>

namespace iink::stand_in {

struct Call {
    std::string name;
    std::vector<std::string> arguments;
    std::vector<PointerEvent> events;  // of addStrokes
};

class Journal {
public:
    void record(Call call) { calls_.push_back(std::move(call)); }
    const std::vector<Call>& calls() const { return calls_; }
    std::vector<std::string> names() const;
    void clear() { calls_.clear(); }

private:
    std::vector<Call> calls_;
};

// Installs a journal for the engines this thread creates while it exists.
class JournalScope {
public:
    explicit JournalScope(Journal& journal);
    ~JournalScope();
    JournalScope(const JournalScope&) = delete;
    JournalScope& operator=(const JournalScope&) = delete;

private:
    Journal* previous_;
};

// The journal of engines created now on this thread; null without a scope.
Journal* currentJournal();

}  // namespace iink::stand_in
