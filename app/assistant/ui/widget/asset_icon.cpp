/*
 * Maps an asset name to the SVG resource with the same folder and base name; only the last suffix
 * is replaced, so "assets/images/a.b.png" gives ":/assistant/assets/images/a.b.svg".
 */
#include "assistant/ui/widget/asset_icon.h"

#include <QFileInfo>

namespace iw::assistant {

QIcon assetIcon(const QString& assetName) {
    const QFileInfo asset(assetName);
    return QIcon(QStringLiteral(":/assistant/") + asset.path() + QLatin1Char('/') + asset.completeBaseName() + QStringLiteral(".svg"));
}

QIcon passwordEyeIcon(bool hidden) {
    return assetIcon(hidden ? QStringLiteral("assets/images/ic_eye_off.svg") : QStringLiteral("assets/images/ic_eye.svg"));
}

}  // namespace iw::assistant
