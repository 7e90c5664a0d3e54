#include "assistant/model/bean/account_beans.h"

namespace iw::assistant {

std::optional<QString> UserInfoEntity::url() const {
    // The server hides the address as Base64 with eight extra characters after the tenth.
    if (!avatarsUrl || avatarsUrl->size() < 18) return avatarsUrl;
    const QString encoded = avatarsUrl->left(10) + avatarsUrl->mid(18);
    const auto decoded = QByteArray::fromBase64Encoding(encoded.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Characters outside Latin-1 become "?", which no Base64 text holds, so they fail too.
    if (!decoded) return avatarsUrl;
    return QString::fromLatin1(*decoded);
}

}  // namespace iw::assistant
