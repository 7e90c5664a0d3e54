#include "lib_base/console.h"

#include <QDebug>

#include <cstdio>

namespace iw {

void printToStdout(const QString& line) {
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

void printToDebug(const QString& line) { qDebug().noquote() << line; }

}  // namespace iw
