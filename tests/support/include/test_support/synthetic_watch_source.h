#pragma once
// A raw watch source that a test drives by hand: it reports its tree ready at start and hands
// on the raw events the test feeds it, on the test's thread.

#include "dir_watch/raw_watch_source.h"

namespace iw::test {

class SyntheticWatchSource final : public dir_watch::RawWatchSource {
public:
    void start(const QString& root, Handlers handlers) override {
        root_ = root;
        handlers_ = std::move(handlers);
        if (handlers_.onReady) handlers_.onReady();
    }
    void stop() override { handlers_ = {}; }

    void feed(const dir_watch::RawEvent& event) {
        if (handlers_.onEvent) handlers_.onEvent(event);
    }
    bool running() const { return static_cast<bool>(handlers_.onEvent); }
    const QString& root() const { return root_; }

private:
    QString root_;
    Handlers handlers_;
};

}  // namespace iw::test
