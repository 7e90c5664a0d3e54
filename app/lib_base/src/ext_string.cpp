#include "lib_base/ext_string.h"

#include "lib_base/server_addresses.h"

namespace iw::ExtString {
namespace {

TextLookup& lookup() {
    static TextLookup installed;
    return installed;
}

}  // namespace

void setTextLookup(TextLookup replacement) { lookup() = std::move(replacement); }

QString toPrivate(const QString& text) {
    if (!F::isPrivate()) return text;
    const QString key = QStringLiteral("assistant_private_cloud_setting_title");
    const QString title = lookup() ? lookup()(key) : key;
    return QString(text).replace(QStringLiteral("Inkwarden Cloud"), title);
}

}  // namespace iw::ExtString
