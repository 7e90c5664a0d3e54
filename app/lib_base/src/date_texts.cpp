#include "lib_base/date_texts.h"

#include "lib_base/interface_locale.h"

#include <QLocale>

namespace iw {

QString formatToYMDHms(const QDateTime& time) {
    const QLocale locale = interfaceLocale();
    const QString language = locale.name().section(u'_', 0, 0);
    if (language == QStringLiteral("ja") || language == QStringLiteral("zh"))
        return locale.toString(time, QStringLiteral("yyyy年M月d日 HH:mm"));
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(time, QStringLiteral("MMMM d, yyyy HH:mm"));
}

}  // namespace iw
