// Exports that need no instance.

#include "engine_output.h"
#include "epub_engine/epub_engine.h"

#include <chrono>
#include <thread>

extern "C" {

// The writer serves all instances at once, so with instances on several threads it must cope with
// calls from each.
void setLogWriter(void (*writer)(int level, const char* line)) { pdf_engine::setLineSink(writer); }

intptr_t sum(intptr_t a, intptr_t b) { return a + b; }

intptr_t sum_long_running(intptr_t a, intptr_t b) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5000));
    return a + b;
}

}  // extern "C"
