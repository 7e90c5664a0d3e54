#pragma once
// Loads the text codec library as the application's start-up does, before a benchmark measures
// calls through its binding.

#include "core/iw_error.h"
#include "text_codec_binding/text_codec_lib.h"

#include <QEventLoop>
#include <qcoro/qcorotask.h>

#include <cstdio>
#include <exception>

namespace iw::bench {

// True once the library is ready; otherwise prints why and answers false. Needs the
// application object and runs its event loop until the load has ended.
inline bool textCodecReady() {
    std::exception_ptr failure;
    QEventLoop loop;
    bool done = false;
    auto initialise = [&]() -> QCoro::Task<> {
        try {
            co_await text_codec::TextCodecLib::instance().init();
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    auto running = initialise();
    if (!done) loop.exec();
    if (!failure) return true;
    std::fprintf(stderr, "text codec: %s\n", iw::errorText(failure).toUtf8().constData());
    return false;
}

}  // namespace iw::bench
