#pragma once
// Text helpers that depend on the cloud in use. UI thread only.

#include <QString>

namespace iw::ExtString {

// While a private cloud is in use (F::isPrivate), every "Inkwarden Cloud" in the text becomes
// the interface text of "assistant_private_cloud_setting_title"; otherwise the text is unchanged.
QString toPrivate(const QString& text);

}  // namespace iw::ExtString
