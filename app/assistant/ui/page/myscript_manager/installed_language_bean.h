#pragma once
// One row of the installed-languages page: a language code ("de_DE") and its native name.

#include <QString>

namespace iw::assistant {

struct InstalledLanguageBean {
    QString code;
    QString name;

    bool operator==(const InstalledLanguageBean&) const = default;
};

}  // namespace iw::assistant
