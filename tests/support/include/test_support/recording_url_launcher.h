#pragma once
// A URL launcher that records the addresses it is given and opens nothing: the process's
// launcher while it lives. `answer` is what it tells the caller.

#include "url_launcher/url_launcher.h"

#include <QStringList>
#include <QUrl>

namespace iw::test {

class RecordingUrlLauncher final : public url::UrlLauncher {
public:
    RecordingUrlLauncher() { url::setUrlLauncher(this); }
    ~RecordingUrlLauncher() override { url::setUrlLauncher(nullptr); }
    RecordingUrlLauncher(const RecordingUrlLauncher&) = delete;
    RecordingUrlLauncher& operator=(const RecordingUrlLauncher&) = delete;

    bool launch(const QUrl& url) override {
        launched << url.toString();
        return answer;
    }

    QStringList launched;
    bool answer = true;
};

}  // namespace iw::test
