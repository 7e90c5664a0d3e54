#pragma once
// The shell of every export body: no exception may cross the C interface, so each export runs
// its body through runExport, which logs any exception with the export's name and turns it
// into the export's error value.

#include "log/note_log.h"

#include <exception>
#include <utility>

namespace notecore {

template <typename Result, typename Body>
Result runExport(const char* exportName, Result errorValue, Body&& body) noexcept {
    try {
        return std::forward<Body>(body)();
    } catch (const std::exception& error) {
        NOTE_LOG(ERROR) << exportName << " exception:" << error.what();
    } catch (...) {
        NOTE_LOG(ERROR) << exportName << " exception: unknown";
    }
    return errorValue;
}

}  // namespace notecore
