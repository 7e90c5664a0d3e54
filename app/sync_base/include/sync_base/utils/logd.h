#pragma once
// The generic engine's log: logd lines go to the application log; print lines only to the
// debug console.

#include <QString>

namespace iw::sync_base {

void logd(const QString& text);
void print(const QString& text);

}  // namespace iw::sync_base
