#pragma once
// The user text of a failed HTTP call: network failure for time-outs, connection errors and
// 401; the status code for other bad answers; nothing for a cancelled call.

#include "http_client/http_error.h"

#include <QString>

namespace iw {

class NetErrorHelper {
public:
    static QString getNetErrorMessage(const http::HttpError& error);
};

}  // namespace iw
