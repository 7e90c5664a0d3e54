// The part layout, the record store and the object address.

#include "oss_client/oss_util.h"

#include "shared_prefs/shared_preferences.h"

namespace iw::oss {

std::vector<OssPart> OssUtil::calculateParts(qint64 fileSize) {
    constexpr qint64 mebibyte = 1024 * 1024;
    // From 1000 MiB on, the size is divided by 999 and rounded down, so the remainder fills one
    // more part. For 1048576000 bytes that gives 999 parts of 1049625 bytes and a last one of 625.
    const qint64 partSize = static_cast<double>(fileSize) / 1024.0 / 1024.0 < 1000.0 ? mebibyte : fileSize / 999;
    std::vector<OssPart> parts;
    const qint64 fullParts = fileSize / partSize;
    for (qint64 i = 0; i <= fullParts; ++i) {
        const qint64 start = partSize * i;
        // The loop goes one step past the full parts to catch a remainder. Without one, as with
        // exactly 3 MiB, this stops before an empty fourth part; an empty file yields no parts.
        if (start >= fileSize) break;
        parts.push_back(OssPart{i + 1, start, std::min(partSize, fileSize - start), std::nullopt});
    }
    return parts;
}

void OssUtil::keyStoreSave(const QString& uploadKey, const OssPartInfo& record) {
    prefs::sharedPreferences().setString(uploadKey, record.toEncodeString());
}

std::optional<QString> OssUtil::keyStoreGet(const QString& uploadKey) {
    return prefs::sharedPreferences().getString(uploadKey);
}

void OssUtil::keyStoreRemove(const QString& uploadKey) { prefs::sharedPreferences().remove(uploadKey); }

std::optional<OssPartInfo> OssUtil::getPartInfo(const QString& uploadKey) {
    const std::optional<QString> stored = keyStoreGet(uploadKey);
    // An empty value counts as no record, whereas other unreadable text makes fromJson() throw
    // OssRecordError.
    if (!stored || stored->isEmpty()) return std::nullopt;
    return OssPartInfo::fromJson(*stored);
}

QString OssUtil::addSuffix(const QString& address, const std::optional<QString>& suffix) {
    if (!suffix || suffix->isEmpty()) return address;
    const qsizetype dot = address.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return address + *suffix;
    // The suffix goes before the last dot: "a/b.txt" with "_1" becomes "a/b_1.txt".
    return address.left(dot) + *suffix + address.mid(dot);
}

}  // namespace iw::oss
