// Runs one multipart upload against a loopback store, so a test can kill it mid-part:
//   oss_upload_program <store origin> <preferences file> <file> <upload key> <object key>
//                      <server date> <access key id> <access key secret>
// Exits 0 when the upload completed, 1 when it failed.

#include "oss_client/oss_upload.h"
#include "oss_client/oss_http.h"
#include "shared_prefs/shared_preferences.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

namespace {

QCoro::Task<> run(QStringList arguments) {
    int code = 0;
    try {
        co_await iw::ossUploadMultipart(QStringLiteral("test-bucket"), QStringLiteral("oss.example.test"), arguments[7],
                                        arguments[8], arguments[5], arguments[3], iw::http::CancelToken(), {},
                                        arguments[6], arguments[4]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "upload failed: %s\n", error.what());
        code = 1;
    }
    QCoreApplication::exit(code);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 9) {
        std::fprintf(stderr, "usage: oss_upload_program origin prefs file uploadKey objectKey date id secret\n");
        return 2;
    }
    const QString origin = arguments[1];
    iw::oss::OssHttp::setOriginMapForTests([origin](const QString&) { return origin; });
    iw::prefs::useSharedPreferencesFile(arguments[2]);
    QTimer::singleShot(0, [arguments] { [[maybe_unused]] QCoro::Task<> running = run(arguments); });
    return application.exec();
}
