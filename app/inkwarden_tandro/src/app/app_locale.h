#pragma once
// The interface locale at start: the language page's setting ("language", a tag such as
// "en-US" or "zh-Hant-TW") when there is one, else the device's locale mapped to the four
// supported ones (ja → ja_JP; zh → zh_CN in China or in simplified script, else zh_TW;
// anything else → en_US). Supported, in order: en_US, zh_CN, ja_JP, zh_TW; fallback en_US.

#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

namespace iw::shell {

const QList<QLocale>& supportedLocales();

// The choice alone, for a setting and a device locale.
QLocale chooseLocale(const std::optional<QString>& languageSetting, const QLocale& device);

// Reads the setting, logs the choice, sets it as the interface locale (and the toolkit's
// translations) and returns it.
QLocale _initLocale();

}  // namespace iw::shell
