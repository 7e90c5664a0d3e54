// The file sync's downloads: file/3/files/download_v3 names an entry's object under
// "/download/<object key>", and that store route serves it, honouring "Range: bytes=<n>-" with
// 206 and Content-Range. The knobs of CloudModel::download make either side misbehave as real
// stores and networks do: a range ignored (200 with the whole object), a body cut after byte n,
// a missing object (404), a content hash that does not fit, a size the client cannot read.

#include "wire.h"

namespace iw::test::fake_cloud {
namespace {

const std::string downloadPrefix = "/download/";

ScriptedResponse downloadAddress(const RouteRequest& request, CloudModel& model) {
    const DriveEntry* entry = model.entryById(wire::text(request.body, "id"));
    if (!entry || entry->isFolder) return wire::refused("E0304", "No such file.");
    const std::string hash = model.download.contentHash.value_or(entry->md5);
    const auto sizeText = model.download.sizeText.find(entry->id);
    const Json size = sizeText == model.download.sizeText.end() ? Json(entry->size) : Json::parse(sizeText->second);
    return wire::flat(Json{{"_downloadable", true}, {"content_hash", hash}, {"id", entry->id},
                           {"path_display", model.pathOf(*entry)}, {"size", size}, {"tag", "file"},
                           {"equipmentNo", nullptr}, {"url", model.origin + downloadPrefix + entry->objectKey}});
}

ScriptedResponse object(const RouteRequest& request, CloudModel& model) {
    const DownloadKnobs& knobs = model.download;
    const auto found = model.objects.find(request.http.path.substr(downloadPrefix.size()));
    if (knobs.missing || found == model.objects.end()) return ScriptedResponse(404, "<Error><Code>NoSuchKey</Code></Error>");
    const bool ranged = !request.http.header("Range").empty();
    // The whole object goes in: the loopback server cuts it to the range (an ignored range is
    // sent chunked, which it leaves alone).
    ScriptedResponse answer(ranged && !knobs.ignoreRange ? 206 : 200, found->second);
    answer.contentType = "application/octet-stream";
    answer.chunked = ranged && knobs.ignoreRange;
    answer.cutAfter = knobs.cutAfter;
    return answer;
}

}  // namespace

RouteSet downloadRoutes() {
    return {
        Route{"POST", "file/3/files/download_v3", Access::token, downloadAddress, false, true, true},
        Route{"GET", downloadPrefix, Access::open, object, true},
    };
}

}  // namespace iw::test::fake_cloud
