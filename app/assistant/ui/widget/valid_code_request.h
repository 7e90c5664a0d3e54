#pragma once
// The request for a verification code behind ValidCodeView: signed out, the existence check
// first (on the public servers its region hint switches the client's server); with mustBeNew
// a second check that the phone or address has no account yet; then the SMS or e-mail code
// request. A refusal on the way ends the request with that refusal ("E0103"/"E0105" when the
// account must be new but exists). UI thread only.

#include "assistant/generated/json/base_http_response.h"
#include "assistant/model/bean/drive_beans.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace iw::assistant {

struct ValidCodeTarget {
    std::optional<QString> phone{};        // with countryCode, for an SMS code
    std::optional<QString> countryCode{};
    std::optional<QString> email{};        // for an e-mail code; wins over phone
    bool mustBeNew = false;
    bool isPrivate = false;              // never switch servers

    bool isEmail() const { return email && !email->isEmpty(); }
};

QCoro::Task<BaseHttpResponse<ValidCodeResultEntity>> requestValidCode(ValidCodeTarget target);

}  // namespace iw::assistant
