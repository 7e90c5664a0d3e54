/*
 * Turns a caught exception into a Failure with a prefixed message, with a fixed text for anything
 * not derived from std::exception.
 */
#include "calendar/common/use_case.h"

namespace iw::calendar {

Failure failureOf(const QString& prefix, std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return Failure{prefix + QString::fromUtf8(e.what())};
    } catch (...) {
        return Failure{prefix + QStringLiteral("unknown error")};
    }
}

}  // namespace iw::calendar
