#include "calendar_plugin/template_plugin.h"

#include "method_channels/method_channel.h"
#include "test_support/run_task.h"

#include <gtest/gtest.h>

namespace {

using iw::channels::MethodChannel;

QVariant call(const char* channel, const char* method) {
    return iw::test::runTask(MethodChannel(QString::fromLatin1(channel)).invokeMethod(QString::fromLatin1(method)));
}

TEST(TemplatePluginTest, BothBuildsInOneProcessAnswerOnTheirOwnChannel) {
    {
        iw::plugins::PluginEngine engine;
        ShelluiCalendarPluginCApiRegisterWithRegistrar(&engine.registrar(QStringLiteral("ShelluiCalendarPluginCApi")));
        EXPECT_THROW(call("note_common_lib", "getPlatformVersion"), iw::channels::MissingPluginError);
        NoteCommonLibPluginCApiRegisterWithRegistrar(&engine.registrar(QStringLiteral("NoteCommonLibPluginCApi")));
        for (const char* channel : {"shellui_calendar", "note_common_lib"}) {
            EXPECT_TRUE(call(channel, "getPlatformVersion").toString().startsWith(QStringLiteral("Linux "))) << channel;
            for (const char* other : {"GetPlatformVersion", "getPlatformVersion ", "initialize"})
                EXPECT_THROW(call(channel, other), iw::channels::MethodNotImplementedError) << channel << " " << other;
        }
    }
    // The engine's end takes both handlers with it.
    for (const char* channel : {"shellui_calendar", "note_common_lib"})
        EXPECT_THROW(call(channel, "getPlatformVersion"), iw::channels::MissingPluginError) << channel;
}

}  // namespace
