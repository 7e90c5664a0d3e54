#pragma once
// The fake cloud's in-memory world: accounts (users, tokens, random codes, file servers) and
// the drive (entries, recycle bin, capacity, upload applications, stored objects). Ids come
// from one counter and times from a settable base time, so answers are the same in every run.
// Touched only under the fake cloud's lock: by its handlers and by tests through withModel.

#include "fake_cloud/todo_model.h"
#include "fake_cloud/upload_model.h"

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace iw::test::fake_cloud {

struct CloudUser {
    std::int64_t userId = 0;
    std::string email{};
    std::string telephone{};
    std::string countryCode{};
    std::string userName{};
    std::string fileServer{};
    std::string bindValue = "B";  // "U" unbound, "N" none, anything else bound
    std::string avatarsUrl{};       // in the transport form: Base64 with eight characters after the tenth
    std::string totalCapacity{};
    std::vector<std::string> passwordHashes{};  // every digest the client sent, recorded
    // MD5 hex of the password: the password sign-in must send sha256hex(passwordMd5 + the
    // account's last random code), each random code good for one sign-in.
    std::string passwordMd5{};
};

// A verification code the cloud "sent" by SMS or e-mail, and the key its request answered.
struct SentCode {
    std::string account;
    std::string code;
    std::string key;
};

struct RandomCode {
    std::string account;
    std::string code;
    std::int64_t timestamp = 0;
};

struct FileServerChoice {
    std::string id;
    std::string description;
    std::string fileServer;
    std::string language;
    std::string sequence;
};

struct DriveEntry {
    std::string id;
    std::string directoryId = "0";  // "0" is the top level
    std::string fileName;
    bool isFolder = false;
    std::string md5;
    std::int64_t size = 0;
    std::int64_t createTime = 0;
    std::int64_t updateTime = 0;
    std::string objectKey;  // the stored object with the bytes, empty for folders
};

struct UploadApplication {
    std::string innerName;
    std::string fileName;
    std::string directoryId;
    std::string md5;
    std::int64_t size = 0;
    std::string putAuthorization{};  // the one credential the store takes for this object's PUT
    std::string objectPath{};        // the OSS object path of a file sync application ("objects/<key>")
};

// How the download routes misbehave (download_routes.cpp); each knob holds until it is reset.
struct DownloadKnobs {
    bool ignoreRange = false;                  // a ranged GET answers 200 with the whole object
    std::optional<std::size_t> cutAfter{};     // the body stops after this byte of the object
    bool missing = false;                      // the GET answers 404
    std::optional<std::string> contentHash{};  // the download answer names this hash instead
    // The download answer of the entry of an id names this size, written as JSON text
    // ("9223372036854775808", past what a signed 64-bit number holds, say).
    std::map<std::string, std::string> sizeText{};
};

// A chunked upload to a private cloud: the chunks received so far by number, joined into
// objects[upload id] once all totalChunks of them are there.
struct ChunkedUpload {
    std::int64_t totalChunks = 0;
    std::string fileName;
    std::map<std::int64_t, std::string> chunks;
};

// The knowledge sync's side of the cloud: each user's summary groups (knowledge bases), summaries
// (entries) and tags, stored as the client sent them (with the server's id and owner added).
struct SummaryModel {
    struct Store {
        std::vector<nlohmann::ordered_json> groups;
        std::vector<nlohmann::ordered_json> summaries;
        std::vector<nlohmann::ordered_json> tags;
    };
    std::map<std::int64_t, Store> byUser;
    std::int64_t nextId = 1;
};

struct CloudModel {
    std::string origin;  // "http://127.0.0.1:<port>", for addresses in answers

    std::vector<CloudUser> users;
    std::map<std::string, std::int64_t> tokens;  // token to user id
    std::vector<RandomCode> randomCodes;
    std::vector<SentCode> sentCodes;  // the outbox of code requests, oldest first
    std::vector<FileServerChoice> fileServers;
    std::vector<std::string> feedback;  // the bodies of the feedback mails
    // The log-upload apply names the OSS store of `upload.oss` (with a "Date" header) instead of
    // a PUT address of its own store.
    bool logUploadToOss = false;

    std::vector<DriveEntry> entries;
    std::vector<DriveEntry> recycleBin;
    std::int64_t totalCapacity = 10LL * 1024 * 1024 * 1024;
    std::vector<UploadApplication> uploads;
    UploadModel upload;  // the file sync's upload route set
    std::map<std::string, std::string> objects;  // object key to bytes

    // Names compare ignoring letter case, as on the real drive: a lookup, a create or a move
    // finds "A.note" where "a.note" lies (sameName). An entry's name keeps the case it was
    // given. The file sync's view of the drive: an entry's cloud path is its parent's path, "/" and
    // its name, the top's path being "" (so /NOTE/Note/a.note). On a private cloud a folder
    // listing by path gives each entry's full path in path_display, on the public one its
    // parent's path.
    bool fullPathDisplay = false;
    std::vector<std::string> syncMarks;  // "start", "end:Y", "end:N" in arrival order
    DownloadKnobs download;
    SummaryModel summary;  // the knowledge sync's route set
    TodoModel todo;  // the to-do lists (todo_routes.cpp)

    // Private cloud: chunked uploads by upload id, and a knob that answers the next n form or
    // chunk requests 400 "FILE_UPLOAD_FAILED" (an upload address the server no longer takes).
    std::map<std::string, ChunkedUpload> chunkedUploads;
    int uploadUrlExpiries = 0;

    std::int64_t baseTime = 1709629621000;  // every time stamp, in ms since the epoch
    std::int64_t nextId = 1001;

    std::string newId() { return std::to_string(nextId++); }

    CloudUser& addUser(CloudUser user);
    // A folder or a file (with its bytes stored under a new object key); returns the new entry.
    DriveEntry& addEntry(std::string directoryId, std::string fileName, bool isFolder, const std::string& bytes = {});
    // Moves an entry (and for a folder everything below it) to the recycle bin.
    void recycle(const std::string& id);

    // The cloud path of an entry, and the entry at a cloud path ("/NOTE/Note"), or nullptr.
    std::string pathOf(const DriveEntry& entry) const;
    DriveEntry* entryAt(const std::string& path);
    DriveEntry* entryById(const std::string& id);
    // The folders of the path, made where missing; returns the last.
    DriveEntry& addFolders(const std::string& path);
    // A file at a cloud path, its folders made where missing.
    DriveEntry& addFileAt(const std::string& path, const std::string& bytes);
    // The containers /DOCUMENT and /NOTE and the six roots below and beside them.
    void seedSyncRoots();
    // The entries below a folder ("0": the top), depth first in model order.
    std::vector<const DriveEntry*> descendants(const std::string& folderId, bool recursive = true) const;

    CloudUser* userById(std::int64_t userId);
    CloudUser* userByToken(const std::string& token);
    CloudUser* userByAccount(const std::string& account);
    std::string issueToken(std::int64_t userId);
    std::int64_t usedCapacity() const;
};

// Two names or cloud paths the drive takes for the same: equal ignoring letter case.
bool sameName(const std::string& a, const std::string& b);

// Digests as the cloud computes them (OpenSSL), in lower-case hex.
std::string md5Hex(const std::string& bytes);
std::string sha256Hex(const std::string& bytes);
std::string hmacSha256Hex(const std::string& key, const std::string& message);

}  // namespace iw::test::fake_cloud
