// A window process for the host's tests: `multi_window_peer <id>` listens as window <id> and
// prints "listening <id>" (or "failed <reason>" and ends with status 3). Each call it gets is
// printed as "call <method> <args as JSON> <sender id>"; "echo" is answered with "echoed" to
// the sender, carrying the arguments and the sender id this window saw; "open" {"id", "json"}
// opens that window; a hand-over is printed as "handed <text>" and answered 200 ms later.
// Started as a window is (`multi_window <id> <json>`), it tells window 1
// "started" with the arguments it got.

#include "multi_window/multi_window_host.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <cstdio>

namespace {

void say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

QString compact(const QJsonValue& value) {
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    const bool opened = arguments.size() == 3 && arguments[0] == QStringLiteral("multi_window");
    if (arguments.size() != 1 && !opened) return 2;
    const int id = arguments[opened ? 1 : 0].toInt();
    auto& host = iw::multi_window::MultiWindowHost::instance();
    try {
        host.start(id);
    } catch (const iw::multi_window::MultiWindowError& error) {
        say(QStringLiteral("failed ") + QString::fromUtf8(error.what()));
        return 3;
    }
    host.setMethodHandler([&host](const QString& method, const QJsonValue& args, int from) {
        say(QStringLiteral("call %1 %2 %3").arg(method, compact(args)).arg(from));
        if (method == QStringLiteral("echo"))
            host.invokeMethod(from, QStringLiteral("echoed"), QJsonObject{{QStringLiteral("args"), args}, {QStringLiteral("from"), from}});
        if (method == QStringLiteral("open"))
            host.openWindow(args[QStringLiteral("id")].toInt(), args[QStringLiteral("json")].toString());
    });
    host.setHandOverHandler([](const QString& text, std::function<void()> answer) {
        say(QStringLiteral("handed ") + text);
        QTimer::singleShot(200, std::move(answer));
    });
    say(QStringLiteral("listening %1").arg(id));
    if (opened) host.invokeMethod(1, QStringLiteral("started"), QJsonArray::fromStringList(arguments));
    return application.exec();
}
