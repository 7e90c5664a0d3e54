/*
 * Passes text to ALog or, without added quotes, to Qt's debug output.
 */
#include "sync_base/utils/logd.h"

#include "lib_base/alog.h"

#include <QDebug>

namespace iw::sync_base {

void logd(const QString& text) { ALog(text); }
void print(const QString& text) { qDebug().noquote() << text; }

}  // namespace iw::sync_base
