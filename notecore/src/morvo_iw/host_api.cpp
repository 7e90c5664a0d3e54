/*
 * Holds one process-wide pointer to the host's post function and sends messages through it.
 * takeHostApi checks the host's table and stores the pointer; both postToHost overloads build a
 * message and hand it to post, which loads the pointer and calls it. Posting before a successful
 * takeHostApi logs an error and returns false.
 */
#include "morvo_iw/host_api.h"

#include "log/note_log.h"

#include <atomic>
#include <cstring>

namespace notecore {
namespace {

std::atomic<NotecoreHostPostMessage> postEntry{nullptr};

NotecoreHostPostMessage findPostEntry(const NotecoreHostApiEntry* entry) {
    // An entry with a null name ends the table, so the table must carry one.
    for (; entry != nullptr && entry->name != nullptr; ++entry) {
        if (std::strcmp(entry->name, NOTECORE_HOST_POST_MESSAGE) == 0) {
            // The table stores every entry as a plain function pointer; this one is the poster.
            return reinterpret_cast<NotecoreHostPostMessage>(entry->function);
        }
    }
    return nullptr;
}

bool post(std::int64_t port, const NotecoreHostMessage& message) {
    // Loaded once, so the null test and the call use the same pointer even if another thread
    // stores a new one.
    const NotecoreHostPostMessage poster = postEntry.load();
    if (poster == nullptr) {
        NOTE_LOG(ERROR) << "host api not initialised, nothing posted to port:" << port;
        return false;
    }
    return poster(port, &message);
}

}  // namespace

std::int32_t takeHostApi(const NotecoreHostApi* api) {
    if (api == nullptr) {
        NOTE_LOG(ERROR) << "InitHostApiDL: no host api";
        return -1;
    }
    if (api->major != NOTECORE_HOST_API_MAJOR) {
        NOTE_LOG(ERROR) << "InitHostApiDL: host api major version " << api->major << ", expected "
                        << NOTECORE_HOST_API_MAJOR;
        return -1;
    }
    const NotecoreHostPostMessage poster = findPostEntry(api->functions);
    if (poster == nullptr) {
        NOTE_LOG(ERROR) << "InitHostApiDL: host api has no " << NOTECORE_HOST_POST_MESSAGE;
        return -1;
    }
    postEntry.store(poster);
    return 0;
}

NotecoreHostPostMessage hostPostMessage() { return postEntry.load(); }

bool postToHost(std::int64_t port, bool value) {
    NotecoreHostMessage message{};
    message.type = NOTECORE_HOST_MESSAGE_BOOL;
    message.value.asBool = value;
    return post(port, message);
}

bool postToHost(std::int64_t port, const std::string& text) {
    NotecoreHostMessage message{};
    message.type = NOTECORE_HOST_MESSAGE_STRING;
    // Borrowed from text, so the pointer is valid only while the caller's string lives.
    message.value.asString = text.c_str();
    return post(port, message);
}

}  // namespace notecore
