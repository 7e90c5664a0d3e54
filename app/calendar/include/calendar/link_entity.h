#pragma once
// The note page a to-do task links to. Its JSON form is one object with exactly the keys
// "appName", "filePath", "fileId", "page", "pageId" and "taskTitle"; an absent field is written
// as null and a missing (or null) key reads as absent. The to-do screens hand filePath, fileId,
// page and pageId to the note viewer's link check.

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace iw::calendar {

struct LinkEntity {
    std::optional<QString> appName;
    std::optional<QString> filePath;
    std::optional<QString> fileId;
    std::optional<int> page;
    std::optional<QString> pageId;
    std::optional<QString> taskTitle;

    static LinkEntity fromMap(const QJsonObject& map);
    // Text that is no JSON object reads as a record with every field absent.
    static LinkEntity fromJson(const QString& json);
    QJsonObject toMap() const;
    QString toJson() const;

    bool operator==(const LinkEntity&) const = default;
};

// The exclusive-or of the six fields' hashes (an absent field hashes to 0).
size_t qHash(const LinkEntity& link, size_t seed = 0);

}  // namespace iw::calendar
