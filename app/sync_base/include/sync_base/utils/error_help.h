#pragma once
// The notice of a failed knowledge-base sync: parseError logs the error, shows an error toast
// ("digest_title" "file_explorer_sync_sync_failed". <detail>) with the action that helps —
// contact support for UNKNOWN, PATH_ILLEGAL, MD5_ERROR and SQL_ERROR, the update page for
// UPDATE_SYSTEM — and answers the detail. It never fails on the error it is given.

#include "sync_base/utils/sync_errors.h"

#include <exception>

namespace iw::sync_base::error_help {

ErrorState parseError(const std::exception_ptr& error);

}  // namespace iw::sync_base::error_help
