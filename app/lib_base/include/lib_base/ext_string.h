#pragma once
// Text helpers that depend on the cloud in use. UI thread only.

#include <QString>

#include <functional>

namespace iw::ExtString {

// While a private cloud is in use (F::isPrivate), every "Inkwarden Cloud" in the text becomes
// the interface text of "assistant_private_cloud_setting_title"; otherwise the text is unchanged.
QString toPrivate(const QString& text);

// The interface text of a key. The shell installs the text lookup; until then the key itself
// stands in.
using TextLookup = std::function<QString(const QString& key)>;
void setTextLookup(TextLookup lookup);

}  // namespace iw::ExtString
