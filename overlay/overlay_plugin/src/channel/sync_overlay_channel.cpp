#include "overlay_plugin/sync_overlay_channel.h"

#include "method_channels/method_channel.h"

#include <QVariantList>
#include <QVariantMap>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace iw::plugins {
namespace {

using overlay::OverlayCall;
using overlay::OverlayReply;

channels::MethodChannel overlayChannel() { return channels::MethodChannel(QString::fromLatin1(kSyncOverlayChannelName)); }

std::string utf8(const QString& text) { return text.toUtf8().toStdString(); }

// A map of texts only; none when a value is of another kind.
std::optional<overlay::StatusTexts> statusTexts(const QVariant& value) {
    if (value.typeId() != QMetaType::QVariantMap) return std::nullopt;
    overlay::StatusTexts texts;
    const QVariantMap map = value.toMap();
    for (auto entry = map.begin(); entry != map.end(); ++entry) {
        if (entry.value().typeId() != QMetaType::QString) return std::nullopt;
        texts.emplace_back(utf8(entry.key()), utf8(entry.value().toString()));
    }
    return texts;
}

OverlayCall overlayCallOf(const channels::MethodCall& call) {
    OverlayCall converted{utf8(call.method), {}};
    if (call.arguments.typeId() != QMetaType::QVariantMap) return converted;
    const QVariantMap arguments = call.arguments.toMap();
    for (auto argument = arguments.begin(); argument != arguments.end(); ++argument) {
        if (argument.value().typeId() == QMetaType::QString)
            converted.arguments.emplace(utf8(argument.key()), utf8(argument.value().toString()));
        else if (std::optional<overlay::StatusTexts> texts = statusTexts(argument.value()))
            converted.arguments.emplace(utf8(argument.key()), std::move(*texts));
    }
    return converted;
}

QVariant answerOf(const OverlayReply& reply, const QString& method) {
    if (const auto* flag = std::get_if<bool>(&reply)) return *flag;
    if (const auto* text = std::get_if<std::string>(&reply)) return QString::fromStdString(*text);
    if (const auto* lines = std::get_if<std::vector<std::string>>(&reply)) {
        QVariantList list;
        for (const std::string& line : *lines) list.push_back(QString::fromStdString(line));
        return list;
    }
    if (const auto* error = std::get_if<overlay::OverlayError>(&reply))
        throw channels::PlatformChannelError(QString::fromStdString(error->code), QString::fromStdString(error->message));
    if (std::holds_alternative<overlay::OverlayNotImplemented>(reply)) throw channels::MethodNotImplementedError(method);
    return {};
}

// The repair waits for an elevated process and the file manager: on a worker, awaited here.
QCoro::Task<QVariant> repairOnWorker(std::weak_ptr<overlay::SyncOverlayPlugin> weak) {
    const std::shared_ptr<overlay::SyncOverlayPlugin> plugin = weak.lock();
    if (!plugin) co_return QVariant();
    overlay::OverlayModuleEnvironment module = plugin->environment().module;
    QFuture<std::string> running = QtConcurrent::run([module = std::move(module)] { return overlay::RepairOverlayIcons(module); });
    std::string result = co_await std::move(running);
    if (const std::shared_ptr<overlay::SyncOverlayPlugin> alive = weak.lock()) result = alive->FinishRepair(std::move(result));
    co_return QString::fromStdString(result);
}

QCoro::Task<QVariant> answerCall(std::weak_ptr<overlay::SyncOverlayPlugin> weak, channels::MethodCall call) {
    if (call.method == QLatin1String("repairOverlayIcons")) {
        QCoro::Task<QVariant> repaired = repairOnWorker(std::move(weak));
        co_return co_await std::move(repaired);
    }
    const std::shared_ptr<overlay::SyncOverlayPlugin> plugin = weak.lock();
    if (!plugin) throw channels::MissingPluginError(call.method, QString::fromLatin1(kSyncOverlayChannelName));
    co_return answerOf(plugin->DispatchOverlayCall(overlayCallOf(call)), call.method);
}

}  // namespace

SyncOverlayChannelPlugin::SyncOverlayChannelPlugin(overlay::OverlayPluginEnvironment environment)
    : plugin_(std::make_shared<overlay::SyncOverlayPlugin>(std::move(environment))) {
    std::weak_ptr<overlay::SyncOverlayPlugin> weak = plugin_;
    overlayChannel().setMethodCallHandler([weak](channels::MethodCall call) { return answerCall(weak, std::move(call)); });
}

SyncOverlayChannelPlugin::~SyncOverlayChannelPlugin() { overlayChannel().setMethodCallHandler({}); }

void RegisterOverlayPlugin(PluginRegistrar* registrar, overlay::OverlayPluginEnvironment environment) {
    overlay::RegisterOverlayHandlersOnce(environment.module);
    registrar->addPlugin(std::make_unique<SyncOverlayChannelPlugin>(std::move(environment)));
}

void SyncOverlayPluginCApiRegisterWithRegistrar(PluginRegistrar* registrar) {
    RegisterOverlayPlugin(registrar, overlay::OverlayPluginEnvironment::system());
}

}  // namespace iw::plugins
