#pragma once
// The cloud account and file API as one table: per endpoint its method, path, where the path
// is resolved, the caller's extra headers, the body kind and the decoder of its answer. The
// REST client sends every call through this table.

#include "assistant/generated/json/json_type_name.h"

#include <any>
#include <array>
#include <cstddef>

namespace iw::assistant {

enum class Api {
    loginNew, randomCode, smsLogin, validCode, mailValidCode, checkExistsServer, checkValidCode, retrievePassword,
    password, queryUser, queryUserByToken, bindStatus, bindStatusByToken, updateName, updateEmail, updateTelephone,
    avatarUpload, accountClear, serverList, updateServer, capacityQuery, recycleList, recycleRevert, recycleDelete,
    folderList, fileSearch, uploadApply, uploadFinish, downloadUrl, contactEmail, uploadLogApply, uploadLogFinish,
    languageURL,
};

// Relative to the shared client's base address at the moment the call starts, or to the
// address prefix the caller passes (the public cloud, for the device-level endpoints).
enum class Address { base, prefix };
// No body; a JSON object; a multipart form with one file part.
enum class BodyKind { none, json, form };

struct Endpoint {
    Api api;
    const char* method;
    const char* path;
    Address address;
    // The headers whose values the caller passes, in that order (nullptr: none).
    std::array<const char*, 2> headers;
    BodyKind body;
    // The answer object to the result: a BaseHttpResponse<T> or a flat bean.
    std::any (*decode)(const Json& answer);
};

inline constexpr std::size_t endpointCount = 33;

const std::array<Endpoint, endpointCount>& endpointTable();
const Endpoint& endpointFor(Api api);

}  // namespace iw::assistant
