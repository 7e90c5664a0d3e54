// The file sync's upload calls over the drive model: the application (answering for an
// S3-compatible or an OSS store, or a private cloud, as UploadModel says), the signature of one S3 request, and the
// finish, which turns the application into a drive entry.

#include "s3_signature.h"
#include "upload_fields.h"
#include "wire.h"

#include <algorithm>
#include <ctime>

namespace iw::test::fake_cloud {
namespace {

using wire::text;

// The folder a body's "path" names ("NOTE/Note/" or "/NOTE/Note"), as a cloud path.
std::string folderIn(const Json& body) {
    // "NOTE/Note/" becomes "/NOTE/Note". A missing or empty path becomes "/", and the size check
    // in the loop keeps that last slash, so the root stays a valid path.
    std::string path = text(body, "path");
    if (path.empty() || path[0] != '/') path = "/" + path;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

std::string httpDateNow() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // Fills the local struct instead of the shared one that gmtime returns, so calls on several
    // threads do not disturb each other.
    gmtime_r(&now, &utc);
    // The formatted text has 29 characters in the C locale, so it fits with its closing zero.
    char date[40];
    std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S GMT", &utc);
    return date;
}

// A set S3 origin chooses the S3 form; otherwise the address is built for OSS. Nothing in the
// model is changed, so the caller records the application itself.
Json uploadApplicationFields(const UploadModel& settings, const std::string& key, const std::string& innerName) {
    Json fields = Json::object();
    // Left out rather than sent empty, so a client can tell a missing file server by the absent
    // key.
    if (!settings.fileServer.empty()) fields["fileServer"] = settings.fileServer;
    fields["apiServer"] = settings.apiServer;
    fields["innerName"] = innerName;
    if (!settings.s3.origin.empty()) {
        // The single upload's PUT, signed here; a larger file asks file/s3/auth per request.
        const S3SignedRequest put = signS3Request(settings.s3, "PUT", key, {});
        // The address ends in the same key that was signed above; the two have to stay equal for
        // the signature to fit the PUT.
        fields["url"] = settings.s3.origin + "/" + settings.s3.bucket + "/" + key;
        fields["s3Authorization"] = put.authorization;
        fields["xamzDate"] = put.amzDate;
    } else {
        // The OSS address is built from innerName, not from key as in the S3 form.
        fields["url"] = "http://" + settings.oss.endpoint + "/" + innerName;
    }
    // These four go out with an S3 store as well, since they stand outside the branch.
    fields["bucketName"] = settings.oss.bucket;
    fields["endpoint"] = settings.oss.endpoint;
    fields["accessKeyId"] = settings.oss.accessKeyId;
    fields["accessKeySecret"] = settings.oss.accessKeySecret;
    if (settings.privateCloud) {
        const Json addresses = privateCloudUploadUrls(innerName);
        // Added last, so a private cloud's address replaces a field of the same name set above.
        for (const auto& [name, address] : addresses.items()) fields[name] = address;
    }
    return fields;
}

namespace {

ScriptedResponse apply(const RouteRequest& request, CloudModel& model) {
    // The folder has to exist already; applying does not create it. The application keeps its id.
    const DriveEntry* folder = model.entryAt(folderIn(request.body));
    if (!folder || !folder->isFolder) return wire::refused("E0321", "No such folder.");
    const UploadModel& settings = model.upload;
    // For a new id of 7 the key is "upload-7" and the object path "objects/upload-7".
    const std::string key = "upload-" + model.newId();
    UploadApplication application{key, text(request.body, "fileName"), folder->id, "", wire::integer(request.body, "size")};
    application.objectPath = "objects/" + key;
    // Recorded before the answer goes out, because finish looks the upload up in this list.
    model.uploads.push_back(application);

    // The client gets the object path as "innerName" and sends it back to finish, which accepts it
    // as well as the bare key.
    const Json fields = uploadApplicationFields(settings, key, application.objectPath);
    ScriptedResponse answer = wire::flat(fields);
    answer.headers.emplace("Date", httpDateNow());
    return answer;
}

ScriptedResponse s3Auth(const RouteRequest& request, CloudModel& model) {
    S3Signing signing;
    signing.method = text(request.body, "method");
    signing.uri = text(request.body, "uri");
    // Texts are passed on as they are and other values as their JSON text, so 1 becomes "1".
    // Dumping a text would put quotes around it and change what is signed.
    if (request.body.contains("params") && request.body["params"].is_object())
        for (const auto& [name, value] : request.body["params"].items())
            signing.params[name] = value.is_string() ? value.get<std::string>() : value.dump();
    if (request.body.contains("data")) signing.data = text(request.body, "data");
    // Checked before signing and recording, so a refused request leaves nothing in signings.
    if (signing.method.empty() || signing.uri.empty()) return wire::refused("E0400", "method and uri are required.");
    const S3SignedRequest signature = signS3Request(model.upload.s3, signing.method, signing.uri, signing.params);
    signing.canonicalRequest = signature.canonicalRequest;
    // Each answered request is kept with the canonical request it was signed from, so that a test
    // can look at what the client asked for.
    model.upload.signings.push_back(signing);
    return wire::flat(Json{{"s3Authorization", signature.authorization}, {"xamzDate", signature.amzDate}, {"equipmentNo", nullptr}});
}

ScriptedResponse finish(const RouteRequest& request, CloudModel& model) {
    const std::string innerName = text(request.body, "innerName");
    // The upload may be named by its key or by its object path. An empty name matches nothing, or
    // it would hit an application whose field happens to be empty.
    auto application = std::find_if(model.uploads.begin(), model.uploads.end(), [&](const UploadApplication& a) {
        return !innerName.empty() && (a.innerName == innerName || a.objectPath == innerName);
    });
    // A private cloud's chunked upload is named by the client's upload id.
    if (application == model.uploads.end() && model.chunkedUploads.count(innerName) && model.objects.count(innerName)) {
        // Here the name is an upload id unknown to the applications, so the link is the file name
        // recorded for that id; the first application with that name is taken. The counts tested
        // above make sure the lookup by id finds an entry and does not add one.
        application = std::find_if(model.uploads.begin(), model.uploads.end(),
                                   [&](const UploadApplication& a) { return a.fileName == model.chunkedUploads[innerName].fileName; });
    }
    if (application == model.uploads.end()) return wire::refused("E0320", "No such upload.");
    // The folder is looked up again from this request's path, so the file goes where finish says,
    // not where apply said.
    const DriveEntry* folder = model.entryAt(folderIn(request.body));
    if (!folder || !folder->isFolder) return wire::refused("E0321", "No such folder.");
    // A file of the same name (in any letter case) in the folder takes the new content and
    // keeps its id and name.
    const std::string fileName = text(request.body, "fileName");
    // Folders are passed over, so a folder of the same name does not stand in for the file.
    const auto same = std::find_if(model.entries.begin(), model.entries.end(), [&](const DriveEntry& e) {
        return e.directoryId == folder->id && sameName(e.fileName, fileName) && !e.isFolder;
    });
    DriveEntry& entry = same != model.entries.end() ? *same : model.addEntry(folder->id, fileName, false);
    // Moves the time on for a new and for a replaced file alike, so new content shows a later time
    // than before.
    entry.updateTime += 1000;
    // Drops the old content while the entry still holds its key; after the next line that key
    // would be lost.
    model.objects.erase(entry.objectKey);
    entry.objectKey = innerName;
    // Hash and size are taken from the request as stated, not worked out from the stored object.
    entry.md5 = text(request.body, "content_hash");
    entry.size = wire::integer(request.body, "size");
    // The application is used up, so it cannot be finished a second time.
    model.uploads.erase(application);
    return wire::flat(Json{{"id", entry.id}, {"size", entry.size}, {"content_hash", entry.md5}, {"name", entry.fileName},
                           {"path_display", model.pathOf(entry)}, {"equipmentNo", nullptr}});
}

// The flags at the end are matched to Route's members by position, so a change in their order
// there changes what is set here.
Route uploadRoute(const char* path, std::function<ScriptedResponse(const RouteRequest&, CloudModel&)> handle) {
    return Route{"POST", path, Access::token, std::move(handle), false, true, true};
}

}  // namespace

// A client calls apply first and finish last; between them it may ask for a signature for each S3
// request it sends.
RouteSet uploadRoutes() {
    return {
        uploadRoute("file/3/files/upload/apply", apply),
        uploadRoute("file/s3/auth", s3Auth),
        uploadRoute("file/2/files/upload/finish", finish),
    };
}

}  // namespace iw::test::fake_cloud
