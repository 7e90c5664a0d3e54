#pragma once
// The interface language page's controller: the four interface languages in their fixed order,
// which one the current locale matches, and the switch to another. UI thread only.

#include <QLocale>
#include <QObject>
#include <QString>

#include <vector>

namespace iw::assistant {

struct InterfaceLanguage {
    QString name;
    QLocale locale;
    QString tag;  // as stored in "language"
};

class LanguageLogic : public QObject {
    Q_OBJECT
public:
    // 简体中文 zh-CN, English en-US, 日本語 ja-JP, 繁体中文 zh-TW.
    static const std::vector<InterfaceLanguage>& languages();

    // Switches the process's interface locale, stores the tag as "language" and tells every
    // window that the language changed (QEvent::LanguageChange): the navigators build their
    // pages anew in it.
    void choose(int index);

signals:
    void chosen(int index);
};

}  // namespace iw::assistant
