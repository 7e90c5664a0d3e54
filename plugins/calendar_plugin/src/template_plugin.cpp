// Built once per template plugin library; the build defines IW_TEMPLATE_NAMESPACE,
// IW_TEMPLATE_CLASS, IW_TEMPLATE_CHANNEL and IW_TEMPLATE_ENTRY.
#include "calendar_plugin/template_plugin.h"

#include "method_channels/method_channel.h"
#include "os_version/os_version.h"

namespace IW_TEMPLATE_NAMESPACE {
namespace {

iw::channels::MethodChannel channel() { return iw::channels::MethodChannel(QStringLiteral(IW_TEMPLATE_CHANNEL)); }

}  // namespace

class IW_TEMPLATE_CLASS final : public iw::plugins::Plugin {
public:
    IW_TEMPLATE_CLASS() {
        channel().setMethodCallHandler([](iw::channels::MethodCall call) -> QCoro::Task<QVariant> {
            if (call.method == QLatin1String("getPlatformVersion"))
                co_return QString::fromStdString(iw::os_version::platformVersionText());
            throw iw::channels::MethodNotImplementedError(call.method);
        });
    }
    ~IW_TEMPLATE_CLASS() override { channel().setMethodCallHandler({}); }
};

}  // namespace IW_TEMPLATE_NAMESPACE

void IW_TEMPLATE_ENTRY(iw::plugins::PluginRegistrar* registrar) {
    registrar->addPlugin(std::make_unique<IW_TEMPLATE_NAMESPACE::IW_TEMPLATE_CLASS>());
}
