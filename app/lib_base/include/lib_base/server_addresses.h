#pragma once
// F: which cloud the application talks to. The flavour of the build, the stored server index
// ("urlIndex"), the private cloud address and the address of the last sign-in give the API
// base address, the region word, the cloud's web address and the update feed. Every getter
// reads the stores afresh (SettingsService and AuthService from the dependency registry) and
// the hosts from AppConfig. UI thread only.

#include <QString>

namespace iw {

class F {
public:
    F() = delete;

    // The stored server indexes, in the order syncLoginUrlOnSuccess searches them.
    static constexpr const char* urlIndexes[] = {"prodCnUrl", "prodComUrl", "testCnUrl", "testComUrl"};

    static QString name();           // the flavour's name, "" when none is set
    static QString publicBaseUrl();  // the public API base address ("https://host/api/")
    static QString baseUrl();        // the last sign-in address when one is stored, else publicBaseUrl
    static QString domain();         // "cn" or "com"
    static bool isPrivate();         // the last sign-in was to another server than the public one
    static QString getCloudWebUrl(); // the origin of the cloud's web pages
    static QString pcUpgradeUrl();   // the appcast feed of the desktop updater
    static QString _getLocale();     // the feed's locale code: "JP", "CN", "HK" or "EN"

    // Switches the public server for the region error codes "E0114" (to com) and "E0116" (to cn);
    // false, and nothing changed, for any other code.
    static bool toggleUrl(const QString& errorCode);
    // Stores the address as "lastLoginUrl" and, when it is a public address, its index.
    static void syncLoginUrlOnSuccess(const QString& url);
};

}  // namespace iw
