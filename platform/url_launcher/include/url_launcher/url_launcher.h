#pragma once
// Opens an address with the desktop's handler (the browser for web addresses). The process
// uses urlLauncher(); tests install a recording launcher. UI thread only.

#include <QUrl>

namespace iw::url {

class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;
    // False when no handler took the address.
    virtual bool launch(const QUrl& url) = 0;
};

class DesktopUrlLauncher final : public UrlLauncher {
public:
    bool launch(const QUrl& url) override;
};

// The process's launcher: the desktop's unless a test installed another (nullptr restores it).
UrlLauncher& urlLauncher();
void setUrlLauncher(UrlLauncher* launcher);

}  // namespace iw::url
