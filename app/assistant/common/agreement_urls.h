#pragma once
// The addresses of the privacy policy and of the user agreement: the cloud's web origin of the
// flavour and of the server the user signed in to, the page's path (configuration
// "agreement.privacyPolicyPath", "agreement.userAgreementPath") and the language: "zh-CN" for
// Chinese on the China servers, "zh-TW" for Chinese elsewhere, "en" for other languages.

#include <QString>

namespace iw::assistant {

QString privacyPolicyUrl();
QString userAgreeUrl();

}  // namespace iw::assistant
