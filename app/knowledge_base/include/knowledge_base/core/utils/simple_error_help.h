#pragma once
// One line of text for the user about any error of the knowledge features.

#include <QString>

#include <exception>

namespace iw::knowledge_base {

// Logs the error (debug, no module), then gives its text: the knowledge package's own errors
// their display texts; a network failure of the HTTP client "file_explorer_sync_net_error"; a
// file-system error a blank and the system's message ("file_explorer_download_file_not_exists"
// when the path is missing); anything else, a cancelled request included,
// "file_explorer_sync_failed_suffix". Never fails.
QString errorHelp(std::exception_ptr error);

}  // namespace iw::knowledge_base
