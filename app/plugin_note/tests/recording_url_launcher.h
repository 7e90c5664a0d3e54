#pragma once
// A URL launcher that records the addresses it is given and opens nothing; installed while it
// lives.

#include <url_launcher/url_launcher.h>

#include <QStringList>
#include <QUrl>

namespace iw::note::test_open {

struct RecordingUrlLauncher final : url::UrlLauncher {
    RecordingUrlLauncher() { url::setUrlLauncher(this); }
    ~RecordingUrlLauncher() override { url::setUrlLauncher(nullptr); }
    RecordingUrlLauncher(const RecordingUrlLauncher&) = delete;
    RecordingUrlLauncher& operator=(const RecordingUrlLauncher&) = delete;

    bool launch(const QUrl& url) override {
        launched.append(url.toString());
        return true;
    }
    QStringList launched;
};

}  // namespace iw::note::test_open
