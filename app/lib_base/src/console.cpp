#include "lib_base/console.h"

#include <cstdio>

namespace iw {

void printToStdout(const QString& line) {
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

}  // namespace iw
