// The drive side of the API as the assistant pages use it: capacity, folder list, search,
// recycle bin, upload application and completion, download address.

#include "wire.h"

#include <QString>

#include <algorithm>

namespace iw::test::fake_cloud {
namespace {

using wire::text;

// Exact, case-sensitive match, meant for ids; names go through sameName.
bool contains(const std::vector<std::string>& ids, const std::string& id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// The page of a list the query asks for (pageNo from 1), newest first unless "asc".
template <class T>
std::vector<T> page(std::vector<T> items, const Json& query) {
    // Works on its own copy of the items, so sorting leaves the model's order untouched.
    const bool ascending = text(query, "sequence") == "asc";
    // addEntry gives entries the same baseTime, so ties are common. A stable sort keeps them in
    // model order, and consecutive pages neither repeat nor skip an item.
    std::stable_sort(items.begin(), items.end(), [&](const T& a, const T& b) {
        return ascending ? a.updateTime < b.updateTime : a.updateTime > b.updateTime;
    });
    // The limits are applied while the numbers are still signed, since a negative value cast to
    // size_t would become huge. With 45 items, pageSize 20 and pageNo 3, first is 40 and the page
    // holds the last 5; a pageNo of 0 reads as page 1.
    const auto size = static_cast<std::size_t>(std::max<std::int64_t>(1, wire::integer(query, "pageSize", 20)));
    const auto first = static_cast<std::size_t>(std::max<std::int64_t>(0, wire::integer(query, "pageNo", 1) - 1)) * size;
    // Must come before the iterators are formed, because first may lie beyond the end.
    if (first >= items.size()) return {};
    return std::vector<T>(items.begin() + static_cast<std::ptrdiff_t>(first),
                          items.begin() + static_cast<std::ptrdiff_t>(std::min(items.size(), first + size)));
}

ScriptedResponse capacity(const RouteRequest&, CloudModel& model) {
    return wire::flat(Json{{"totalCapacity", model.totalCapacity}, {"usedCapacity", model.usedCapacity()}});
}

// Lists one level of folders as targets for a move. The entries being moved, named in idList, are
// left out, so a folder is not offered as its own target.
ScriptedResponse folderList(const RouteRequest& request, CloudModel& model) {
    const std::string directoryId = text(request.body, "directoryId");
    const std::vector<std::string> moving = wire::texts(request.body, "idList");
    Json folders = Json::array();
    for (const DriveEntry& entry : model.entries) {
        if (!entry.isFolder || entry.directoryId != directoryId || contains(moving, entry.id)) continue;
        // Files count as children as well, so "Y" means nothing at all lies in the folder, not
        // just no subfolder.
        const bool empty = std::none_of(model.entries.begin(), model.entries.end(),
                                        [&](const DriveEntry& child) { return child.directoryId == entry.id; });
        folders.push_back(Json{{"directoryId", entry.directoryId}, {"empty", empty ? "Y" : "N"}, {"fileName", entry.fileName}, {"id", entry.id}});
    }
    return wire::flat(Json{{"folderVOList", folders}});
}

// Searches the whole drive by part of the name, folders included, whatever directory they are in.
// An empty search text is contained in every name and so finds everything.
ScriptedResponse search(const RouteRequest& request, CloudModel& model) {
    const QString wanted = QString::fromStdString(text(request.body, "fileName"));
    std::vector<DriveEntry> found;
    for (const DriveEntry& entry : model.entries)
        if (QString::fromStdString(entry.fileName).contains(wanted, Qt::CaseInsensitive)) found.push_back(entry);
    // Counted before paging, so the client learns the full number of hits, and before found is
    // moved from below.
    const std::size_t total = found.size();
    Json list = Json::array();
    for (const DriveEntry& entry : page(std::move(found), request.body)) list.push_back(wire::fileEntity(entry));
    return wire::flat(Json{{"total", total}, {"userFileSearchVOList", list}});
}

// recycle puts each entry of a folder into the bin singly, so the content of a recycled folder
// shows up as rows of its own here and in the total.
ScriptedResponse recycleList(const RouteRequest& request, CloudModel& model) {
    Json list = Json::array();
    for (const DriveEntry& entry : page(model.recycleBin, request.body))
        list.push_back(Json{{"fileId", entry.id}, {"fileName", entry.fileName}, {"isFolder", entry.isFolder ? "Y" : "N"},
                            {"size", entry.size}, {"updateTime", wire::serverTime(entry.updateTime)}});
    return wire::flat(Json{{"recycleFileVOList", list}, {"total", model.recycleBin.size()}});
}

// The entries return with their old directoryId and thus to their old place. Only the listed ids
// come back, so a folder's content needs its own ids in the list. Unknown ids are passed over and
// the answer is still a success.
ScriptedResponse recycleRevert(const RouteRequest& request, CloudModel& model) {
    const std::vector<std::string> ids = wire::texts(request.body, "idList");
    for (auto it = model.recycleBin.begin(); it != model.recycleBin.end();) {
        if (contains(ids, it->id)) {
            model.entries.push_back(*it);
            it = model.recycleBin.erase(it);
        } else {
            ++it;
        }
    }
    return wire::envelope();
}

ScriptedResponse recycleDelete(const RouteRequest& request, CloudModel& model) {
    const std::vector<std::string> ids = wire::texts(request.body, "idList");
    // Here the bytes are finally dropped, which is why recycle keeps them until now. The object is
    // erased from inside the predicate, while the entry still holds its key.
    std::erase_if(model.recycleBin, [&](const DriveEntry& entry) {
        if (contains(ids, entry.id)) model.objects.erase(entry.objectKey);
        return contains(ids, entry.id);
    });
    return wire::envelope();
}

// First step of an upload: records an application but adds no entry. The bytes must reach objects
// under innerName before uploadFinish, which reads them from there.
ScriptedResponse uploadApply(const RouteRequest& request, CloudModel& model) {
    const std::string md5 = text(request.body, "md5");
    const std::string fileName = text(request.body, "fileName");
    const std::string directoryId = text(request.body, "directoryId");
    // The same content already lies there under that name: the client finishes without sending.
    const bool known = std::any_of(model.entries.begin(), model.entries.end(), [&](const DriveEntry& entry) {
        return entry.md5 == md5 && sameName(entry.fileName, fileName) && entry.directoryId == directoryId;
    });
    // Hash, name and folder must all fit. The same content under another name or in another folder
    // gets a normal upload.
    if (known) return wire::refused("E0310", "The file already exists.");
    const std::string id = model.newId();
    UploadApplication application{"upload-" + id, fileName, directoryId, md5, wire::integer(request.body, "size"), "fake-put-authorization-" + id};
    model.uploads.push_back(application);
    return wire::flat(Json{{"putAuthorization2", application.putAuthorization}, {"url", model.origin + "/store/" + application.innerName},
                           {"fileServer", "oss"}, {"xamzDate", "20240305T090701Z"}});
}

ScriptedResponse uploadFinish(const RouteRequest& request, CloudModel& model) {
    // An innerName marks the finish of a real upload; without one the client claims that the
    // content is there already, and that claim is checked by the same three values as in
    // uploadApply.
    const std::string innerName = text(request.body, "innerName");
    if (innerName.empty()) {
        // The finish after "E0310": the content lies there already.
        const bool known = std::any_of(model.entries.begin(), model.entries.end(), [&](const DriveEntry& entry) {
            return entry.md5 == text(request.body, "md5") && sameName(entry.fileName, text(request.body, "fileName")) &&
                   entry.directoryId == text(request.body, "directoryId");
        });
        return known ? wire::envelope() : wire::refused("E0320", "No such upload.");
    }
    const auto application = std::find_if(model.uploads.begin(), model.uploads.end(),
                                          [&](const UploadApplication& a) { return a.innerName == innerName; });
    if (application == model.uploads.end()) return wire::refused("E0320", "No such upload.");
    // Hash and size of the new entry are computed from the stored bytes, not taken from what the
    // client announced in uploadApply.
    DriveEntry& entry = model.addEntry(text(request.body, "directoryId"), text(request.body, "fileName"), false, model.objects[innerName]);
    // addEntry has stored a second copy under a key of its own. Drop that copy first and only then
    // point the entry at the uploaded object: in the other order the erase would hit the upload
    // itself.
    model.objects.erase(entry.objectKey);
    entry.objectKey = innerName;
    // An application is good for one finish; a second one with the same innerName gets E0320.
    model.uploads.erase(application);
    return wire::envelope();
}

ScriptedResponse downloadUrl(const RouteRequest& request, CloudModel& model) {
    const std::string id = text(request.body, "id");
    const auto entry = std::find_if(model.entries.begin(), model.entries.end(), [&](const DriveEntry& e) { return e.id == id; });
    // Folders have no object to fetch, so they are refused just like unknown ids.
    if (entry == model.entries.end() || entry->isFolder) return wire::refused("E0330", "No such file.");
    return wire::envelope(Json{{"md5", entry->md5}, {"url", model.origin + "/store/" + entry->objectKey}});
}

}  // namespace

// FakeCloud::dispatch runs these handlers only after its token check has passed, and under its
// mutex, so they change the model without locking.
RouteSet driveRoutes() {
    return {
        {"POST", "file/capacity/query", Access::token, capacity},
        {"POST", "file/folder/list/query", Access::token, folderList},
        {"POST", "file/list/search", Access::token, search},
        {"POST", "file/recycle/list/query", Access::token, recycleList},
        {"POST", "file/recycle/revert", Access::token, recycleRevert},
        {"POST", "file/recycle/delete", Access::token, recycleDelete},
        {"POST", "file/upload/apply", Access::token, uploadApply},
        {"POST", "file/upload/finish", Access::token, uploadFinish},
        {"POST", "file/download/url", Access::token, downloadUrl},
    };
}

}  // namespace iw::test::fake_cloud
