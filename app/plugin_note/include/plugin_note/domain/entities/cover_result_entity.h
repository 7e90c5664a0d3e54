#pragma once
// The note library's answer to a cover request: whether it wrote one, and where.

#include <QString>

namespace iw::note {

struct CoverResultEntity {
    bool returnCode = false;
    QString coverPath;

    QString toString() const {
        return QStringLiteral("CoverResultEntity{returnCode: %1, coverPath: %2}")
            .arg(returnCode ? QStringLiteral("true") : QStringLiteral("false"), coverPath);
    }
    bool operator==(const CoverResultEntity&) const = default;
};

}  // namespace iw::note
