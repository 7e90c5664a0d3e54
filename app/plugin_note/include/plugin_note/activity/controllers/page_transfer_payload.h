#pragma once
// The payload that carries pages between note windows (clipboard and drag): a JSON object
// whose keys keep this order: "windowsId", "notePath", "action", "data" (the map form of each
// page's entry), "transferId" (the offering window's id for this one transfer) and "pageIds"
// (the ids of the pages of "data", in order).

#include <lib_base/json/json_type_name.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace iw::plugin_note {

inline const QString pageMoveAction = QStringLiteral("page-move");
inline const QString pageCopyAction = QStringLiteral("page-copy");

struct PageTransferPayload {
    int windowsId = 0;
    QString notePath;
    QString action;
    json::Json data = json::Json::array();
    QString transferId;
    QStringList pageIds;

    QByteArray encode() const;
    // None for text that is not such an object (a missing key reads as empty, "data" must be
    // an array of objects).
    static std::optional<PageTransferPayload> decode(const QByteArray& text);
    // The "pageNum" of each element of "data"; throws json::JsonTypeError for a broken element.
    QList<int> pageNums() const;
};

// True for an existing regular file ending ".note" that is not the note at ownNotePath.
bool isOtherNoteFile(const QString& path, const QString& ownNotePath);

}  // namespace iw::plugin_note
