#pragma once
// The package's pictures by the asset names the beans and pages use
// ("assets/images/<name>.<any extension>"): our own drawings are kept as
// ":/assistant/assets/images/<name>.svg". UI thread.

#include <QIcon>
#include <QString>

namespace iw::assistant {

QIcon assetIcon(const QString& assetName);

}  // namespace iw::assistant
