/*
 * Uploads a file as a multipart form to the signed-in server. The address is first rewritten to
 * the API's origin and then checked, because the rewrite hands some addresses back untouched; only
 * an address that passes gets a request with the access token.
 */
#include "sync_base/transfer/private_cloud_upload.h"

#include "sync_base/transfer/process_upload_url.h"

#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"

namespace iw::sync_base {

QCoro::Task<http::HttpResponse> privateCloudFormUpload(http::HttpClient& client, PrivateCloudForm form) {
    const QString target = processUploadUrl(form.url);
    if (!onApiOrigin(target)) {
        form.log(QStringLiteral("PrivateCloud upload refused: the address is not on the signed-in server: ") + target);
        // The caller supplies the exception, so a refusal reaches it as its own error type, before
        // any request is prepared.
        std::rethrow_exception(form.refused());
    }
    http::HttpRequest request = client.prepare(QStringLiteral("POST"), target);
    // Without a stored token the header is still sent, with an empty value.
    request.setHeader(QStringLiteral("x-access-token"), DependencyRegistry::instance().find<AuthService>()->token().value_or(QString()));
    request.body = http::MultipartFileBody{QStringLiteral("file"), form.fileName, form.file};
    request.onSendProgress = std::move(form.progress);
    QCoro::Task<http::HttpResponse> sending = client.send(std::move(request));
    co_return co_await std::move(sending);
}

}  // namespace iw::sync_base
