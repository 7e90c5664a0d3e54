#pragma once
// MessageBean: one file or folder change the server pushes ("ServerMessage"). Every member is
// optional; toJson writes all fourteen in this order. Equality and the hash cover messageType,
// fileType, id, originalName, md5, size, directoryId and originalPath only: the same change
// announced twice with another destination or time stamp is one change.

#include "new_sync/generated/json/json_convert.h"

#include <QHash>

#include <functional>

namespace iw::file_sync {

struct MessageBean : JsonBean<MessageBean> {
    static constexpr const char* typeName = "MessageBean";
    std::optional<QString> messageType;
    std::optional<QString> fileType;
    std::optional<qint64> id;
    std::optional<QString> originalName;
    std::optional<QString> newName;
    std::optional<QString> md5;
    std::optional<QString> newId;
    std::optional<qint64> size;
    std::optional<QString> directoryId;
    std::optional<QString> goDirectoryId;
    std::optional<QString> originalPath;
    std::optional<QString> newPath;
    std::optional<qint64> timestamp;
    std::optional<QString> deviceSerialNumber;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(MessageBean, messageType), IW_FIELD(MessageBean, fileType),
                          IW_FIELD(MessageBean, id),          IW_FIELD(MessageBean, originalName),
                          IW_FIELD(MessageBean, newName),     IW_FIELD(MessageBean, md5),
                          IW_FIELD(MessageBean, newId),       IW_FIELD(MessageBean, size),
                          IW_FIELD(MessageBean, directoryId), IW_FIELD(MessageBean, goDirectoryId),
                          IW_FIELD(MessageBean, originalPath), IW_FIELD(MessageBean, newPath),
                          IW_FIELD(MessageBean, timestamp),   IW_FIELD(MessageBean, deviceSerialNumber)};
    }

    bool operator==(const MessageBean& other) const;
};

std::size_t qHash(const MessageBean& bean, std::size_t seed = 0);

}  // namespace iw::file_sync

template <>
struct std::hash<iw::file_sync::MessageBean> {
    std::size_t operator()(const iw::file_sync::MessageBean& bean) const { return iw::file_sync::qHash(bean); }
};
