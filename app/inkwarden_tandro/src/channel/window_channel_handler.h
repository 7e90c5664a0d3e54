#pragma once
// The handler of "com.inkwarden/window": a second start of the program hands its command line
// here; the first quoted path in it opens in this window, after going back home, as a turn of
// the hand-over queue (hand_over_queue.h). The call is answered once the turn is queued.

#include "inkwarden_tandro/startup_services.h"
#include "ui/home/home_neighbours.h"

#include <QString>

#include <memory>
#include <optional>

namespace iw::shell {

// The text between the first double quote and the next one; none without such a pair.
std::optional<QString> firstQuotedPath(const QString& commandLine);

class WindowChannelHandler final : public IInstaller {
public:
    explicit WindowChannelHandler(std::shared_ptr<FileOpener> opener);
    void install() override;

private:
    std::shared_ptr<FileOpener> opener_;
};

}  // namespace iw::shell
