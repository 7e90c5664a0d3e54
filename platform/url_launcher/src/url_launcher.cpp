#include "url_launcher/url_launcher.h"

#include <QDesktopServices>

namespace iw::url {
namespace {

UrlLauncher* installed = nullptr;

}  // namespace

bool DesktopUrlLauncher::launch(const QUrl& url) { return QDesktopServices::openUrl(url); }

UrlLauncher& urlLauncher() {
    static DesktopUrlLauncher desktop;
    return installed ? *installed : desktop;
}

void setUrlLauncher(UrlLauncher* launcher) { installed = launcher; }

}  // namespace iw::url
