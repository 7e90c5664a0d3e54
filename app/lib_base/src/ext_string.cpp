#include "lib_base/ext_string.h"

#include "lib_base/server_addresses.h"
#include "lib_base/translation.h"

namespace iw::ExtString {

QString toPrivate(const QString& text) {
    if (!F::isPrivate()) return text;
    return QString(text).replace(QStringLiteral("Inkwarden Cloud"), tr(QStringLiteral("assistant_private_cloud_setting_title")));
}

}  // namespace iw::ExtString
