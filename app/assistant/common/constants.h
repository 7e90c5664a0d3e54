#pragma once
// The assistant's shared constants: the language codes the cloud API expects (from the
// interface locale), the addresses of the privacy policy and the user agreement, the device
// name, the default telephone country code and the hobby list. UI thread (the addresses read
// the sign-in store in the dependency registry).

#include <QString>
#include <qcoro/qcorotask.h>

#include <utility>
#include <vector>

namespace iw::assistant {

// "ja", "en", "zh" (China, or simplified script) or "zh-TW": the newer endpoints' code.
QString getNewApiLocale();
// The same choice in the older codes: "JP", "EN", "CN" or "HK".
QString getApiLanguage();

// The international page when signed in to the international production cloud, or signed out
// in the com flavour; otherwise the Chinese-region site's page in the interface language.
QString privacyPolicyUrl();
QString userAgreeUrl();

// "WINDOWS".
QCoro::Task<QString> getDevice();
// "1" for the com flavour, "86" for every other.
QString defaultCountryCode();

// Hobby code to its translation key, in code order.
const std::vector<std::pair<QString, QString>>& hobbyMap();

}  // namespace iw::assistant
