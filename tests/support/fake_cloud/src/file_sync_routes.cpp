// The file sync's side of the API over the drive model: listings, queries, folder creation,
// move, copy and delete, by cloud path and by id, and the start and end of a full sync
// (download addresses: download_routes.cpp). Entries are addressed by their cloud paths
// (CloudModel::pathOf).

#include "wire.h"

#include <algorithm>

namespace iw::test::fake_cloud {
namespace {

using wire::text;

// Splits at the last slash: "/a/b" gives "/a", and "/a" gives "". That empty string is how the
// parent of a top-level entry is written here, and folderIdAt turns it into the root's id.
std::string parentOf(const std::string& path) { return path.substr(0, path.rfind('/')); }
std::string nameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The cloud path a body names, with a leading "/" whether the client sent one or not.
std::string pathIn(const Json& body, const char* key) {
    // An empty path stays empty instead of becoming "/", so listFolder does not take a body with
    // an empty path for a request to list the root.
    const std::string path = text(body, key);
    return path.empty() || path[0] == '/' ? path : "/" + path;
}

Json tagOf(const DriveEntry& entry) { return entry.isFolder ? "folder" : "file"; }
// A folder has no content, so its hash goes out as JSON null (a default-made Json), not as an
// empty string.
Json hashOf(const DriveEntry& entry) { return entry.isFolder ? Json() : Json(entry.md5); }

// An entry with its full cloud path, as the queries, moves and copies give it.
Json entryVO(const CloudModel& model, const DriveEntry& entry) {
    // The path here is complete whatever model.fullPathDisplay says; that knob reaches only
    // listFolder.
    return Json{{"_downloadable", !entry.isFolder}, {"content_hash", hashOf(entry)}, {"id", entry.id},
                {"path_display", model.pathOf(entry)}, {"size", entry.size}, {"tag", tagOf(entry)}};
}

// With fullPath off, "path_display" holds the parent's path: "/a/b" is shown as "/a", and a
// top-level entry as "". The client then has to join it with "name" itself.
Json listed(const CloudModel& model, const DriveEntry& entry, bool fullPath) {
    const std::string path = model.pathOf(entry);
    return Json{{"_downloadable", !entry.isFolder}, {"content_hash", hashOf(entry)},
                {"id", entry.id},                   {"name", entry.fileName},
                {"path_display", fullPath ? path : parentOf(path)}, {"size", entry.size},
                {"tag", tagOf(entry)},              {"lastUpdateTime", entry.updateTime}};
}

ScriptedResponse listing(const CloudModel& model, const std::string& folderId, bool recursive, bool fullPath) {
    Json entries = Json::array();
    for (const DriveEntry* entry : model.descendants(folderId, recursive)) entries.push_back(listed(model, *entry, fullPath));
    return wire::flat(Json{{"entries", entries}, {"equipmentNo", nullptr}});
}

// Only a literal JSON false turns recursion off; a missing key, null or the string "false" all
// count as recursive. The contains test must come before the indexing, because a const Json may
// not be indexed by a key it lacks.
bool recursiveIn(const Json& body) { return !body.is_object() || !body.contains("recursive") || body["recursive"] != false; }

ScriptedResponse noFolder() { return wire::refused("E0321", "No such folder."); }
ScriptedResponse noEntry() { return wire::refused("E0304", "No such file."); }
ScriptedResponse taken() { return wire::refused("E0319", "The target already exists."); }
ScriptedResponse intoItself() { return wire::refused("E0323", "A folder cannot move into itself."); }

// Whether the entry lies somewhere below the folder: a folder moved there would become its own
// ancestor, which the drive refuses.
bool isBelow(const CloudModel& model, const std::string& entryId, const std::string& folderId) {
    // The first id is the one looked for, the second the folder whose tree is searched. move tests
    // the two for equality on its own, so the folder itself need not be in this list.
    const std::vector<const DriveEntry*> below = model.descendants(folderId);
    return std::any_of(below.begin(), below.end(), [&](const DriveEntry* e) { return e->id == entryId; });
}

ScriptedResponse listFolder(const RouteRequest& request, CloudModel& model) {
    const std::string path = pathIn(request.body, "path");
    // The root is reached by its fixed id "0" and not looked up as an entry. Any other path must
    // name a folder; a file there is refused just like a missing one.
    if (path == "/") return listing(model, "0", recursiveIn(request.body), model.fullPathDisplay);
    const DriveEntry* folder = model.entryAt(path);
    if (!folder || !folder->isFolder) return noFolder();
    return listing(model, folder->id, recursiveIn(request.body), model.fullPathDisplay);
}

ScriptedResponse listFolderById(const RouteRequest& request, CloudModel& model) {
    const DriveEntry* folder = model.entryById(text(request.body, "id"));
    if (!folder || !folder->isFolder) return noFolder();
    // A listing by id gives full paths at all times, while the one by path follows
    // model.fullPathDisplay.
    return listing(model, folder->id, recursiveIn(request.body), true);
}

// Shared end of both queries: the lookup's null result is passed straight in and becomes the
// refusal here.
ScriptedResponse queried(const CloudModel& model, const DriveEntry* entry) {
    if (!entry) return noEntry();
    return wire::flat(Json{{"entriesVO", entryVO(model, *entry)}, {"equipmentNo", nullptr}});
}

ScriptedResponse queryById(const RouteRequest& request, CloudModel& model) { return queried(model, model.entryById(text(request.body, "id"))); }

ScriptedResponse queryByPath(const RouteRequest& request, CloudModel& model) { return queried(model, model.entryAt(pathIn(request.body, "path"))); }

// "x", then "x(1)", "x(2)", ... until no entry of the folder has the name.
std::string freeName(CloudModel& model, const std::string& parent, const std::string& name) {
    std::string candidate = name;
    // The number is put after the original name, not the last candidate, so a taken "x(1)" leads
    // to "x(2)" and not "x(1)(2)". An empty parent works too, since "" + "/" + "x" is the path of
    // a top-level entry.
    for (int n = 1; model.entryAt(parent + "/" + candidate); ++n) candidate = name + "(" + std::to_string(n) + ")";
    return candidate;
}

std::string folderIdAt(CloudModel& model, const std::string& path) {
    // An empty path means the root, as parentOf gives it. An empty result means that no folder is
    // there, which covers both a missing entry and a file, so callers must test for it before
    // using the id.
    if (path.empty()) return "0";
    const DriveEntry* folder = model.entryAt(path);
    return folder && folder->isFolder ? folder->id : std::string();
}

ScriptedResponse createFolder(const RouteRequest& request, CloudModel& model) {
    const std::string path = pathIn(request.body, "path");
    const std::string parent = parentOf(path);
    const std::string parentId = folderIdAt(model, parent);
    // The parent is checked before the name, so a missing parent is refused as such and is not
    // created on the way.
    if (parentId.empty()) return noFolder();
    std::string name = nameOf(path);
    if (model.entryAt(path)) {
        // Without "isAutorename" a taken name is refused; with it, a free name is picked and the
        // answer's "name" tells the client which.
        if (request.body.value("isAutorename", false) != true) return taken();
        name = freeName(model, parent, name);
    }
    // The name comes from the variable and not from the path, as autorename may have changed it.
    // The answer's "path_display" is the parent's path, unlike the full path that move, copy and
    // delete give.
    const DriveEntry& folder = model.addEntry(parentId, name, true);
    return wire::flat(Json{{"equipmentNo", nullptr},
                           {"metadata", Json{{"id", folder.id}, {"name", folder.fileName}, {"path_display", parent}, {"tag", "folder"}}}});
}

// The id of the folder a target path goes into, or "" when it cannot (missing, or taken by an
// entry other than the one moving there: a case-only rename is a move onto itself).
std::string targetFolder(CloudModel& model, const std::string& target, ScriptedResponse* refusal, const std::string& movingId = {}) {
    const DriveEntry* holder = model.entryAt(target);
    // move passes its entry's id, so finding that same entry at the target is no conflict. copy
    // passes none, so even the source's own path counts as taken.
    if (holder && holder->id != movingId) {
        *refusal = taken();
        return {};
    }
    const std::string folderId = folderIdAt(model, parentOf(target));
    // The refusal is filled exactly when the returned id is empty; callers decide by the id and
    // read the refusal only then.
    if (folderId.empty()) *refusal = noFolder();
    return folderId;
}

ScriptedResponse move(const RouteRequest& request, CloudModel& model) {
    DriveEntry* entry = model.entryById(text(request.body, "id"));
    if (!entry) return noEntry();
    const std::string target = pathIn(request.body, "to_path");
    ScriptedResponse refusal;
    const std::string folderId = targetFolder(model, target, &refusal, entry->id);
    if (folderId.empty()) return refusal;
    // Moving "/a" to "/a/b" makes the target folder "/a" itself, caught by the equality; moving it
    // to "/a/b/c" makes it "/a/b", caught by isBelow. Either would close the chain of parent ids
    // into a loop. Files hold nothing, so they skip the test.
    if (entry->isFolder && (folderId == entry->id || isBelow(model, folderId, entry->id))) return intoItself();
    entry = model.entryById(text(request.body, "id"));
    // Only the moved entry is rewritten and its id stays. What lies below a folder refers to that
    // id and so moves along without being touched.
    entry->directoryId = folderId;
    entry->fileName = nameOf(target);
    // The time is the model's base time, not the clock, so results do not depend on when the move
    // ran.
    entry->updateTime = model.baseTime;
    return wire::flat(Json{{"entriesVO", entryVO(model, *entry)}, {"equipmentNo", nullptr}});
}

// A copy of the entry (and of everything below a folder) into the folder under the name.
std::string copyTree(CloudModel& model, const std::string& id, const std::string& folderId, const std::string& name) {
    // Copied by value, so that it stays good whatever addEntry does to the model's entries. The id
    // must exist, as the lookup is not tested: copy checks the first one, and the others come from
    // the model.
    const DriveEntry source = *model.entryById(id);
    const std::string bytes = source.isFolder ? std::string() : model.objects[source.objectKey];
    const std::string copyId = model.addEntry(folderId, name, source.isFolder, bytes).id;
    if (source.isFolder) {
        std::vector<std::pair<std::string, std::string>> children;
        // Ids and names are gathered before the first recursive call, because each call adds
        // entries while the pointers from descendants would still be in use. Only direct children
        // are taken (false); each call copies its own level, and a recursive list would copy
        // grandchildren twice.
        for (const DriveEntry* child : model.descendants(id, false)) children.emplace_back(child->id, child->fileName);
        for (const auto& [childId, childName] : children) copyTree(model, childId, copyId, childName);
    }
    return copyId;
}

ScriptedResponse copy(const RouteRequest& request, CloudModel& model) {
    const std::string id = text(request.body, "id");
    if (!model.entryById(id)) return noEntry();
    const std::string target = pathIn(request.body, "to_path");
    ScriptedResponse refusal;
    const std::string folderId = targetFolder(model, target, &refusal);
    if (folderId.empty()) return refusal;
    const std::string copyId = copyTree(model, id, folderId, nameOf(target));
    // copyTree hands back an id rather than a pointer, so the new entry is looked up after the
    // whole tree has been added.
    return wire::flat(Json{{"entriesVO", entryVO(model, *model.entryById(copyId))}, {"equipmentNo", nullptr}});
}

ScriptedResponse remove(const RouteRequest& request, CloudModel& model) {
    const DriveEntry* entry = model.entryById(text(request.body, "id"));
    if (!entry) return noEntry();
    // Built before recycle, while the entry still has its place in the tree to read the path from.
    const Json metadata{{"id", entry->id}, {"name", entry->fileName}, {"path_display", model.pathOf(*entry)}, {"tag", tagOf(*entry)}};
    model.recycle(entry->id);
    return wire::flat(Json{{"equipmentNo", nullptr}, {"metadata", metadata}});
}

ScriptedResponse syncStart(const RouteRequest& request, CloudModel& model) {
    // Starts and ends go into one list in order of arrival, so a test can check how they pair up;
    // an end carries its flag, as in "end:" followed by the text sent.
    model.syncMarks.push_back("start");
    return wire::flat(Json{{"equipmentNo", text(request.body, "equipmentNo")}, {"fileServer", request.user->fileServer}});
}

ScriptedResponse syncEnd(const RouteRequest& request, CloudModel& model) {
    model.syncMarks.push_back("end:" + text(request.body, "flag"));
    return wire::flat(Json{{"equipmentNo", text(request.body, "equipmentNo")}, {"fileServer", request.user->fileServer}});
}

// Every route here is a POST with a token, and device headers are demanded unless the caller says
// otherwise.
Route syncRoute(const char* path, std::function<ScriptedResponse(const RouteRequest&, CloudModel&)> handle, bool deviceHeaders = true) {
    return Route{"POST", path, Access::token, std::move(handle), false, deviceHeaders, true};
}

}  // namespace

RouteSet fileSyncRoutes() {
    return {
        syncRoute("file/2/files/list_folder", listFolder),
        syncRoute("file/3/files/list_folder_v3", listFolderById),
        syncRoute("file/3/files/query_v3", queryById),
        syncRoute("file/3/files/query/by/path_v3", queryByPath),
        syncRoute("file/2/files/create_folder_v2", createFolder),
        syncRoute("file/3/files/move_v3", move),
        syncRoute("file/3/files/copy_v3", copy),
        syncRoute("file/3/files/delete_folder_v3", remove),
        syncRoute("file/2/files/synchronous/start", syncStart),
        // Also reached after sign-out with the sync's own token and a few headers only.
        syncRoute("file/2/files/synchronous/end", syncEnd, false),
    };
}

}  // namespace iw::test::fake_cloud
