#pragma once
// The transfer client of the upload and download tasks: the requests that go to the object
// store rather than to the cloud API. No base address, no base headers, no time limits, and no
// account token: the store's presigned authorization is its only credential. Certificates are
// validated against the system's roots (Qt's default). Every line it logs reads
// "downloadClient " followed by the kind of the value logged. Made at first use; UI thread.

#include "http_client/http_client.h"

namespace iw::assistant {

http::HttpClient& downloadClient();

}  // namespace iw::assistant
