#pragma once
// The fake cloud's to-do lists (todo_routes.cpp): task lists and tasks stored as the client sent
// them (times included), each answered with all its keys. A DELETE keeps the record as a
// tombstone, listed as deleted until purgeTombstones. Listings page 20 tasks (or maxResults) a
// page with "nextPageToken" (empty on the last) and a "nextSyncToken" that nothing reads; lists
// page groupPageSize a page with "pageToken".

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace iw::test::fake_cloud {

struct TodoModel {
    // Task lists: "taskListId", "userId" (the owner), "title", "lastModified", "createTime",
    // "isDeleted" ("Y"/"N" as the cloud answers it). Tasks: the 18 keys of the client's form.
    std::vector<nlohmann::ordered_json> groups;
    std::vector<nlohmann::ordered_json> tasks;
    std::size_t groupPageSize = 20;

    // Knobs. The next insert (list or task) is stored and answered under this id.
    std::optional<std::string> nextInsertId;
    // Every listing page answers this non-empty token (a server paging for ever).
    std::optional<std::string> repeatedPageToken;
    // Listed records lack this key while set.
    std::optional<std::string> omittedKey;

    nlohmann::ordered_json* group(const std::string& taskListId);
    nlohmann::ordered_json* task(const std::string& taskId);
    // The records not marked deleted.
    std::vector<nlohmann::ordered_json> liveGroups() const;
    std::vector<nlohmann::ordered_json> liveTasks() const;
    void purgeTombstones();
};

}  // namespace iw::test::fake_cloud
