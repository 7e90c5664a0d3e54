/*
 * Turns a page transfer into JSON text and back, and checks the source path that such a text
 * names. Decoding forgives missing fields but rejects text whose overall shape is wrong, so
 * callers still have to test for an empty path or empty data. Page numbers are converted
 * separately, and that step may throw.
 */
#include "plugin_note/activity/controllers/page_transfer_payload.h"

#include "plugin_note/domain/entities/page_info.h"

#include <QFileInfo>

namespace iw::plugin_note {
namespace {

using json::Json;

// A missing key and a value that is not a string both give an empty string.
QString textOf(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return {};
    return QString::fromStdString(found->get<std::string>());
}

}  // namespace

QByteArray PageTransferPayload::encode() const {
    Json ids = Json::array();
    for (const QString& id : pageIds) ids.push_back(id.toStdString());
    Json object = Json::object();
    object["windowsId"] = windowsId;
    object["notePath"] = notePath.toStdString();
    object["action"] = action.toStdString();
    object["data"] = data;
    object["transferId"] = transferId.toStdString();
    object["pageIds"] = std::move(ids);
    return QByteArray::fromStdString(object.dump());
}

std::optional<PageTransferPayload> PageTransferPayload::decode(const QByteArray& text) {
    // With exceptions turned off, broken JSON yields a discarded value, which the object test then
    // rejects.
    const Json object = Json::parse(text.constBegin(), text.constEnd(), nullptr, false);
    if (!object.is_object()) return std::nullopt;
    PageTransferPayload payload;
    const auto windows = object.find("windowsId");
    if (windows != object.end() && windows->is_number_integer()) payload.windowsId = windows->get<int>();
    payload.notePath = textOf(object, "notePath");
    payload.action = textOf(object, "action");
    payload.transferId = textOf(object, "transferId");
    const auto data = object.find("data");
    if (data != object.end()) {
        if (!data->is_array()) return std::nullopt;
        payload.data = *data;
    }
    const auto ids = object.find("pageIds");
    if (ids != object.end() && ids->is_array()) {
        // An id that is not a string is kept as an empty one so that later ids stay aligned with
        // their pages; pagesStillMatch refuses empty ids.
        for (const Json& id : *ids)
            payload.pageIds.append(id.is_string() ? QString::fromStdString(id.get<std::string>()) : QString());
    }
    return payload;
}

QList<int> PageTransferPayload::pageNums() const {
    QList<int> numbers;
    for (const Json& element : data) numbers.append(note::PageInfo::fromjson(element)->pageNum);
    return numbers;
}

bool isOtherNoteFile(const QString& path, const QString& ownNotePath) {
    const QFileInfo file(path);
    // The ending is case-sensitive, and symbolic links are refused.
    if (!path.endsWith(QStringLiteral(".note")) || !file.exists() || !file.isFile() || file.isSymLink()) return false;
    // The canonical path is empty when the own note does not exist on disk, and then there is
    // nothing to compare with.
    const QString own = QFileInfo(ownNotePath).canonicalFilePath();
    return own.isEmpty() || file.canonicalFilePath() != own;
}

}  // namespace iw::plugin_note
