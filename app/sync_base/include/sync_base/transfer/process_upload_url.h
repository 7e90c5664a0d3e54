#pragma once
// processUploadUrl: moves a private-cloud server's transfer address onto the address the user
// signed in to. The server may hand out addresses under a host name that only it can resolve;
// the path and query it names are kept, while scheme, host and port come from the main HTTP
// client's base address. An address without a scheme, an empty one, or one that cannot be
// parsed is returned unchanged (a parse failure is logged).

#include <QString>

namespace iw::sync_base {

// baseUrl: the main HTTP client's base address (HttpManager), passed in so tests need no
// process-wide client.
QString processUploadUrl(const QString& url, const QString& baseUrl);
QString processUploadUrl(const QString& url);

// Scheme, host and port of the address equal those of HttpManager's base address: the only place
// a private cloud's sign-in token may go.
bool onApiOrigin(const QString& address);

}  // namespace iw::sync_base
