/*
 * Holds the fake cloud's state in memory: users, tokens, drive entries, a recycle bin and stored
 * objects. Entries form a tree through directoryId, with "0" as the root, so paths are worked out
 * on demand by walking parents and are not stored. A file's bytes lie in objects under its
 * objectKey, apart from the entry, so an entry can move to the recycle bin while its content
 * stays. No method here takes a lock, so callers must serialise access themselves.
 */
#include "fake_cloud/cloud_model.h"

#include <QString>

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <cstdio>

namespace iw::test::fake_cloud {

namespace {

// Two digits per byte with the leading zero kept, so 0x0a gives "0a" and a 16-byte MD5 gives 32
// characters. The array holds the two digits and the terminator.
std::string hex(const unsigned char* digest, unsigned int length) {
    std::string text;
    char pair[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        text += pair;
    }
    return text;
}

}  // namespace

// Compares through QString so that letters outside ASCII are folded too, which a bytewise tolower
// on UTF-8 would miss. The whole name must match: "Note" equals "NOTE" but not "Notes".
bool sameName(const std::string& a, const std::string& b) {
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

std::string md5Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    return hex(digest, length);
}

std::string sha256Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    return hex(digest, length);
}

// Argument order matters: key first, then message. FakeCloud::refusal compares this lowercase hex
// text exactly with the X-Signature header.
std::string hmacSha256Hex(const std::string& key, const std::string& message) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(message.data()),
         message.size(), digest, &length);
    return hex(digest, length);
}

CloudUser& CloudModel::addUser(CloudUser user) {
    // An id of 0 means "assign one"; a caller's own id is kept as it is and is not checked against
    // those already in use.
    if (user.userId == 0) user.userId = nextId++;
    users.push_back(std::move(user));
    return users.back();
}

DriveEntry& CloudModel::addEntry(std::string directoryId, std::string fileName, bool isFolder, const std::string& bytes) {
    DriveEntry entry;
    entry.id = newId();
    entry.directoryId = std::move(directoryId);
    entry.fileName = std::move(fileName);
    entry.isFolder = isFolder;
    entry.createTime = entry.updateTime = baseTime;
    // Only files get an object key, a hash and stored bytes. Hash and size come from the bytes
    // themselves, so the three agree.
    if (!isFolder) {
        entry.objectKey = "object-" + entry.id;
        entry.md5 = md5Hex(bytes);
        entry.size = static_cast<std::int64_t>(bytes.size());
        objects[entry.objectKey] = bytes;
    }
    entries.push_back(std::move(entry));
    return entries.back();
}

// Moves the entry and everything below it to the bin, using a work list instead of recursion. Each
// pass runs over all entries, so a child is found whether it was added before or after its parent.
// The objects are left alone, because recycleRevert brings entries back without their bytes.
void CloudModel::recycle(const std::string& id) {
    std::vector<std::string> pending{id};
    while (!pending.empty()) {
        // Copied before pop_back, which destroys the element.
        const std::string current = pending.back();
        pending.pop_back();
        for (auto it = entries.begin(); it != entries.end();) {
            if (it->id == current) {
                recycleBin.push_back(*it);
                it = entries.erase(it);
            } else {
                if (it->directoryId == current) pending.push_back(it->id);
                ++it;
            }
        }
    }
}

// Builds the path from the leaf upwards: c.txt in B in A goes "/c.txt", "/B/c.txt", "/A/B/c.txt".
// The walk ends at the root "0", or early at a parent that is no longer in entries, in which case
// the path starts below the lost folder.
std::string CloudModel::pathOf(const DriveEntry& entry) const {
    std::string path = "/" + entry.fileName;
    for (std::string parent = entry.directoryId; parent != "0";) {
        const auto found = std::find_if(entries.begin(), entries.end(), [&](const DriveEntry& e) { return e.id == parent; });
        if (found == entries.end()) break;
        path = "/" + found->fileName + path;
        parent = found->directoryId;
    }
    return path;
}

// Derives the path of one entry after another until one fits, ignoring case. With equal paths the
// entry listed first wins.
DriveEntry* CloudModel::entryAt(const std::string& path) {
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const DriveEntry& e) { return sameName(pathOf(e), path); });
    return found == entries.end() ? nullptr : &*found;
}

DriveEntry* CloudModel::entryById(const std::string& id) {
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const DriveEntry& e) { return e.id == id; });
    return found == entries.end() ? nullptr : &*found;
}

// Creates the folders that are missing and reuses the others, so repeated calls add nothing new.
// The path must start with "/" and name at least one folder. For "/NOTE/Note" the first round
// takes characters 1 to 4, "NOTE", and the second starts at 6 and takes "Note".
DriveEntry& CloudModel::addFolders(const std::string& path) {
    std::string parentId = "0";
    std::string sofar;
    DriveEntry* last = nullptr;
    std::size_t start = 1;
    while (start <= path.size()) {
        // Without a further slash find gives npos, the largest value, so min picks the end of the
        // path.
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string name = path.substr(start, end - start);
        sofar += "/" + name;
        last = entryAt(sofar);
        if (!last) last = &addEntry(parentId, name, true);
        parentId = last->id;
        start = end + 1;
    }
    return *last;
}

DriveEntry& CloudModel::addFileAt(const std::string& path, const std::string& bytes) {
    const std::size_t slash = path.rfind('/');
    // A slash at 0 means the file lies in the root, and addFolders must not be called with an
    // empty path. The id is copied into a string because addEntry changes entries next.
    const std::string parentId = slash == 0 ? std::string("0") : addFolders(path.substr(0, slash)).id;
    return addEntry(parentId, path.substr(slash + 1), false, bytes);
}

void CloudModel::seedSyncRoots() {
    for (const char* root : {"/DOCUMENT/Document", "/NOTE/Note", "/NOTE/MyStyle", "/EXPORT", "/SCREENSHOT", "/INBOX"}) addFolders(root);
}

// Direct children only, or with recursive the whole subtree, each folder followed at once by what
// lies below it. The pointers lead into entries, so use them before an entry is added or erased.
std::vector<const DriveEntry*> CloudModel::descendants(const std::string& folderId, bool recursive) const {
    std::vector<const DriveEntry*> found;
    for (const DriveEntry& entry : entries) {
        if (entry.directoryId != folderId) continue;
        found.push_back(&entry);
        if (recursive && entry.isFolder) {
            const std::vector<const DriveEntry*> below = descendants(entry.id, true);
            found.insert(found.end(), below.begin(), below.end());
        }
    }
    return found;
}

CloudUser* CloudModel::userById(std::int64_t userId) {
    const auto found = std::find_if(users.begin(), users.end(), [&](const CloudUser& user) { return user.userId == userId; });
    return found == users.end() ? nullptr : &*found;
}

CloudUser* CloudModel::userByToken(const std::string& token) {
    // A token maps to a user id, not to a user, so the user is looked up afresh each time and a
    // token whose user is gone gives null.
    const auto found = tokens.find(token);
    return found == tokens.end() ? nullptr : userById(found->second);
}

CloudUser* CloudModel::userByAccount(const std::string& account) {
    // Without this an empty account would match the first user who has no email or no telephone
    // set.
    if (account.empty()) return nullptr;
    const auto found = std::find_if(users.begin(), users.end(), [&](const CloudUser& user) {
        return user.email == account || user.telephone == account;
    });
    return found == users.end() ? nullptr : &*found;
}

std::string CloudModel::issueToken(std::int64_t userId) {
    const std::string token = "token-" + newId();
    // Earlier tokens of the same user stay valid, since each token has its own key in the map.
    tokens[token] = userId;
    return token;
}

std::int64_t CloudModel::usedCapacity() const {
    std::int64_t used = 0;
    // Entries in the recycle bin do not count, and an upload counts only once uploadFinish has
    // made an entry of it.
    for (const DriveEntry& entry : entries) used += entry.size;
    return used;
}

}  // namespace iw::test::fake_cloud
