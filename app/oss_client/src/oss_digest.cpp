#include "oss_digest.h"

#include "core/iw_error.h"

#include <QIODevice>

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <functional>
#include <memory>

namespace iw::oss {
namespace {

using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

QByteArray md5Digest(const std::function<bool(EVP_MD_CTX*)>& feed) {
    DigestContext context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1 || !feed(context.get()) ||
        EVP_DigestFinal_ex(context.get(), digest, &length) != 1)
        throw IwError(QStringLiteral("MD5 digest failed"));
    return QByteArray(reinterpret_cast<const char*>(digest), static_cast<qsizetype>(length));
}

}  // namespace

QString base64(const QByteArray& bytes) {
    QByteArray text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                       reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<int>(bytes.size()));
    text.truncate(length);
    return QString::fromLatin1(text);
}

QString md5Base64(const QByteArray& bytes) {
    return base64(md5Digest([&](EVP_MD_CTX* context) {
        return EVP_DigestUpdate(context, bytes.constData(), static_cast<size_t>(bytes.size())) == 1;
    }));
}

QString md5Base64(QIODevice& device) {
    return base64(md5Digest([&](EVP_MD_CTX* context) {
        QByteArray chunk(1 << 16, Qt::Uninitialized);
        for (;;) {
            const qint64 read = device.read(chunk.data(), chunk.size());
            if (read < 0) throw IwError(QStringLiteral("cannot read the file: ") + device.errorString());
            if (read == 0) return true;
            if (EVP_DigestUpdate(context, chunk.constData(), static_cast<size_t>(read)) != 1) return false;
        }
    }));
}

QString hmacSha1Base64(const QByteArray& key, const QByteArray& message) {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha1(), key.constData(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(message.constData()), static_cast<size_t>(message.size()), mac, &length))
        throw IwError(QStringLiteral("HMAC-SHA1 failed"));
    return base64(QByteArray(reinterpret_cast<const char*>(mac), static_cast<qsizetype>(length)));
}

}  // namespace iw::oss
