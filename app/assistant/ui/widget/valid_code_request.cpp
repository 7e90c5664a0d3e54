/*
 * Checks the account and then asks for a verification code by mail or SMS. A signed-out user first
 * passes an existence check, whose answer can also change the HTTP base URL; mustBeNew adds a
 * check that lets only E0109 through. The steps run strictly one after another, and the first
 * refusal ends the coroutine with a failed answer of the code request's type.
 */
#include "assistant/ui/widget/valid_code_request.h"

#include "assistant/common/constants.h"
#include "assistant/model/net/rest_client.h"
#include "assistant/service/service_helper.h"
#include "lib_base/http_manager.h"
#include "lib_base/server_addresses.h"

namespace iw::assistant {
namespace {

using CodeAnswer = BaseHttpResponse<ValidCodeResultEntity>;

// Carries the error code and message over into the other answer type, without data.
CodeAnswer refusalOf(const BaseHttpResponse<>& answer) { return CodeAnswer{false, answer.errorCode, answer.errorMsg, std::nullopt}; }

CodeAnswer refusal(const QString& code) { return CodeAnswer{false, code, std::nullopt, std::nullopt}; }

// An absent code equals neither text, so it is no hint.
bool isRegionHint(const std::optional<QString>& code) { return code == QLatin1String("E0114") || code == QLatin1String("E0116"); }

}  // namespace

// target is taken by value, so it lives in the coroutine frame across the awaits.
QCoro::Task<CodeAnswer> requestValidCode(ValidCodeTarget target) {
    const RestClient& rest = NetClient::_getInstance().client;
    const bool byEmail = target.isEmail();
    const QString taken = byEmail ? QStringLiteral("E0105") : QStringLiteral("E0103");
    // A missing country code is sent as JSON null, a missing phone as an empty string.
    const Json existence = byEmail ? Json{{"email", target.email->toStdString()}}
                                   : Json{{"countryCode", target.countryCode ? Json(target.countryCode->toStdString()) : Json()},
                                          {"telephone", target.phone.value_or(QString()).toStdString()}};
    if (!service_helper::isLogin()) {
        QCoro::Task<BaseHttpResponse<>> asking = rest.checkExistsServer(existence);
        const BaseHttpResponse<> exists = co_await std::move(asking);
        // Comes before the answer is judged, so a region hint can switch the base URL and still
        // pass the test below.
        if (!target.isPrivate && exists.errorCode && F::toggleUrl(*exists.errorCode))
            HttpManager::_getInstance().setBaseUrl(F::publicBaseUrl());
        // An existing account does not end the request here: a phone answered with E0103 goes on,
        // while the same phone answered with E0105 is refused, as taken depends on the kind of
        // account.
        if (exists.success != true && exists.errorCode != taken && !isRegionHint(exists.errorCode)) co_return refusalOf(exists);
    }
    if (target.mustBeNew) {
        QCoro::Task<BaseHttpResponse<>> asking = rest.checkExistsServer(existence);
        const BaseHttpResponse<> again = co_await std::move(asking);
        if (again.errorCode != QLatin1String("E0109")) {
            // Success counts as "exists" here, so a phone gets E0103 and an address E0105; other
            // failures keep their own code and message.
            if (again.success == true || isRegionHint(again.errorCode)) co_return refusal(taken);
            co_return refusalOf(again);
        }
    }
    if (byEmail) {
        MailValidCodeParamsEntity params;
        params.email = target.email;
        params.language = getApiLanguage();
        QCoro::Task<CodeAnswer> sending = rest.mailValidCode(params);
        co_return co_await std::move(sending);
    }
    SmsValidCodeParamsEntity params;
    params.nationcode = target.countryCode;
    params.telephone = target.phone;
    QCoro::Task<CodeAnswer> sending = rest.validCode(params);
    co_return co_await std::move(sending);
}

}  // namespace iw::assistant
