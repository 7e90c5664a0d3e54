#pragma once
// The package's pictures by the asset names the beans and pages use
// ("assets/images/<name>.<any extension>"): our own drawings are kept as
// ":/assistant/assets/images/<name>.svg". UI thread.

#include <QIcon>
#include <QString>

namespace iw::assistant {

QIcon assetIcon(const QString& assetName);
// A password field's eye button: the crossed eye while the text is hidden, the open eye while
// it shows.
QIcon passwordEyeIcon(bool hidden);

}  // namespace iw::assistant
