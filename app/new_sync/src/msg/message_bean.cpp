#include "new_sync/msg/message_bean.h"

namespace iw::file_sync {
namespace {

// The members that identify a change, in one place for equality and the hash.
auto identity(const MessageBean& bean) {
    return std::tie(bean.messageType, bean.fileType, bean.id, bean.originalName, bean.md5, bean.size, bean.directoryId,
                    bean.originalPath);
}

template <class T>
std::size_t hashOf(const std::optional<T>& value) {
    return value ? ::qHash(*value) : 0;
}

}  // namespace

bool MessageBean::operator==(const MessageBean& other) const { return identity(*this) == identity(other); }

std::size_t qHash(const MessageBean& bean, std::size_t seed) {
    return seed ^ hashOf(bean.messageType) ^ hashOf(bean.fileType) ^ hashOf(bean.id) ^ hashOf(bean.originalName) ^
           hashOf(bean.md5) ^ hashOf(bean.size) ^ hashOf(bean.directoryId) ^ hashOf(bean.originalPath);
}

}  // namespace iw::file_sync
