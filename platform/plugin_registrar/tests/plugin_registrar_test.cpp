#include "plugin_registrar/plugin_registrar.h"

#include "test_support/run_task.h"

#include <QStringList>
#include <gtest/gtest.h>

using iw::channels::MethodCall;
using iw::channels::MethodChannel;
using iw::plugins::Plugin;
using iw::plugins::PluginEngine;
using iw::plugins::PluginRegistrar;

namespace {

// Serves "echo_<name>" while it lives and writes its name into the list when it ends.
class EchoPlugin final : public Plugin {
public:
    EchoPlugin(PluginRegistrar& registrar, QString name, QStringList* ended)
        : channel_(registrar.methodChannel(QStringLiteral("echo_") + name)), name_(std::move(name)), ended_(ended) {
        channel_.setMethodCallHandler([name = name_](MethodCall call) -> QCoro::Task<QVariant> {
            co_return name + QLatin1Char(':') + call.method;
        });
    }
    ~EchoPlugin() override {
        channel_.setMethodCallHandler({});
        *ended_ << name_;
    }

private:
    MethodChannel channel_;
    QString name_;
    QStringList* ended_;
};

// A registration entry as a plugin library exports it.
QStringList* endedList = nullptr;
void EchoPluginCApiRegisterWithRegistrar(PluginRegistrar* registrar) {
    registrar->addPlugin(std::make_unique<EchoPlugin>(*registrar, registrar->registrationName(), endedList));
}

TEST(PluginRegistrarTest, EachNameHasOneRegistrarWhosePluginsLiveUntilTheEngineEnds) {
    QStringList ended;
    endedList = &ended;
    const iw::plugins::PluginRegistrationEntry entry = &EchoPluginCApiRegisterWithRegistrar;
    {
        PluginEngine engine;
        PluginRegistrar& first = engine.registrar(QStringLiteral("first"));
        EXPECT_EQ(&engine.registrar(QStringLiteral("first")), &first);
        EXPECT_EQ(first.registrationName(), QStringLiteral("first"));
        entry(&first);
        entry(&engine.registrar(QStringLiteral("second")));
        first.addPlugin(std::make_unique<EchoPlugin>(first, QStringLiteral("third"), &ended));

        // The plugins answer on the channels they made on the messenger.
        EXPECT_EQ(iw::test::runTask(MethodChannel(QStringLiteral("echo_second")).invokeMethod(QStringLiteral("ping")))
                      .toString(),
                  QStringLiteral("second:ping"));
        EXPECT_TRUE(ended.isEmpty());
    }
    // Newest registrar first, and within one registrar the newest plugin first.
    EXPECT_EQ(ended, (QStringList{QStringLiteral("second"), QStringLiteral("third"), QStringLiteral("first")}));
    EXPECT_THROW(iw::test::runTask(MethodChannel(QStringLiteral("echo_first")).invokeMethod(QStringLiteral("ping"))),
                 iw::channels::MissingPluginError);
    endedList = nullptr;
}

}  // namespace
