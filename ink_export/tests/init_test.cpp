// Setting an instance up: the engine's configuration in its order, the package, the texts.

#include "ink_export_fixture.h"
#include "script_common.h"

#include <clocale>
#include <thread>

namespace ink_export::test {
namespace {

using Arguments = std::vector<std::string>;

// Pairs in the order of the calls let one comparison check names, arguments and sequence together.
std::vector<std::pair<std::string, Arguments>> namesAndArguments(const iink::stand_in::Journal& journal) {
    std::vector<std::pair<std::string, Arguments>> calls;
    for (const auto& call : journal.calls()) calls.emplace_back(call.name, call.arguments);
    return calls;
}

// The match is case-sensitive and needs the slash: "/tmp/x/res/Conf" and a bare "conf" stay as
// they are, while "/conf" loses everything and gives an empty base.
TEST(BaseFolder, DropsOnlyAFinalConfFolder) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/tmp/x/res/conf", "/tmp/x/res"},     {"/tmp/x/res/config", "/tmp/x/res/config"},
        {"/tmp/x/res/Conf", "/tmp/x/res/Conf"}, {"/conf", ""},
        {"conf", "conf"},                       {"", ""},
    };
    for (const auto& [configFolder, base] : cases) EXPECT_EQ(baseFolderOf(configFolder), base) << configFolder;
}

// The scales 2 and 3 appear in none of the expected calls, because myscriptInit makes no editor; a
// caller has to call createEditor before it exports.
TEST_F(InkExportTest, InitConfiguresTheEngineInOrderAndOpensThePackage) {
    const std::string engineConf = R"({"recognition":{"mode":"text"}})";
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const int64_t instance =
        myscriptInit(confFolder().c_str(), path("temp").c_str(), path("package.iink").c_str(), "en_US", 2, 3);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_NE(instance, 0);

    // This is the whole journal, so an additional call fails the test as well. The search path is
    // the conf folder itself, whereas the injected text comes from engine_conf.json one level up,
    // in the base folder.
    const std::vector<std::pair<std::string, Arguments>> expected = {
        {"Engine::create", {}},
        {"setStringArray", {"configuration-manager.search-path", "[" + confFolder() + "]"}},
        {"setString", {"content-package.temp-folder", path("temp")}},
        {"inject", {engineConf}},
        {"setString", {"lang", "en_US"}},
        {"openPackage", {path("package.iink"), "2"}},
    };
    EXPECT_EQ(namesAndArguments(journal_), expected);
    // The messages carry no newline or separator, so the expected text is their plain
    // concatenation; a change to the wording or order of one of them breaks this comparison.
    EXPECT_EQ(err, "myscriptInitScriptCommon initScriptCommon init confiDirStr: " + confFolder() +
                        "ScriptCommon init myscriptBaseDir: " + path("res") +
                        "ScriptCommon init setStringArrayScriptCommon init createPackageScriptCommon init end");
    EXPECT_EQ(out, "ScriptCommon init");
    freeMyScript(instance);
}

// A missing engine_conf.json isn't fatal: the inject step is left out, and the steps after it
// still run.
TEST_F(InkExportTest, InitWithoutEngineConfSaysSoAndStillOpensThePackage) {
    std::filesystem::remove(folder_.path() / "res/engine_conf.json");
    testing::internal::CaptureStderr();
    const int64_t instance =
        myscriptInit(confFolder().c_str(), path("temp").c_str(), path("package.iink").c_str(), "en_US", 1, 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("loadJsonFile failed: " + path("res") + "/engine_conf.json" +
                       "ScriptCommon init engine_conf.json missing"),
              std::string::npos)
        << err;
    EXPECT_TRUE(calls("inject").empty());
    EXPECT_EQ(calls("openPackage").size(), 1u);
    freeMyScript(instance);
}

// The base folder of "/conf" is the empty string, so the message about it runs straight into the
// next "ScriptCommon", and the path built from it is "/engine_conf.json". The test relies on the
// root folder holding no such file.
TEST_F(InkExportTest, InitOnTheRootConfFolderReadsTheRootEngineConf) {
    testing::internal::CaptureStderr();
    const int64_t instance = myscriptInit("/conf", path("temp").c_str(), path("package.iink").c_str(), "en_US", 1, 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("ScriptCommon init myscriptBaseDir: ScriptCommon"), std::string::npos) << err;
    EXPECT_NE(err.find("loadJsonFile failed: /engine_conf.json"), std::string::npos) << err;
    freeMyScript(instance);
}

// A path that leads through a plain file can't be created, whatever rights the process has. The
// failed open is reported but init goes on, so the instance exists with a null package and the
// export is what refuses.
TEST_F(InkExportTest, AnUnopenablePackageLeavesAnInstanceWhoseExportIsEmpty) {
    write("file", "not a folder");
    testing::internal::CaptureStderr();
    const int64_t instance =
        myscriptInit(confFolder().c_str(), path("temp").c_str(), path("file/package.iink").c_str(), "en_US", 1, 1);
    createEditor(1, 1, instance);
    Trails trails({{{1, 1}, {5, 5}}});
    EXPECT_EQ(exported(trails.list(), instance), "");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("ScriptCommon init createPackage exception:ScriptCommon init end"), std::string::npos) << err;
    EXPECT_NE(err.find("exportTxt error: exportTxt: no package"), std::string::npos) << err;
    // The missing package is noticed before a stroke reaches the editor.
    EXPECT_TRUE(calls("addStrokes").empty());
    freeMyScript(instance);
}

// Covers two failures in turn: the instance 0, and an instance on which createEditor was never
// called. Both exports give an empty text and not null, and the message on stderr tells them
// apart.
TEST_F(InkExportTest, ExportsWithoutAnInstanceOrEditorGiveAnEmptyText) {
    Trails trails({{{1, 1}}});
    testing::internal::CaptureStderr();
    EXPECT_EQ(exported(trails.list(), 0), "");
    const int64_t instance =
        myscriptInit(confFolder().c_str(), path("temp").c_str(), path("package.iink").c_str(), "en_US", 1, 1);
    EXPECT_EQ(exported(trails.list(), instance), "");
    // These calls return nothing, so their messages on stderr are the only sign that the instance
    // 0 was refused.
    setLang("de_DE", 0);
    createEditor(1, 1, 0);
    createPackage(path("p").c_str(), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("exportTxt error: no instance"), std::string::npos) << err;
    EXPECT_NE(err.find("exportTxt error: exportTxt: no editor"), std::string::npos) << err;
    for (const char* name : {"setLang", "createEditor", "createPackage"})
        EXPECT_NE(err.find(std::string(name) + " error: no instance"), std::string::npos) << name;
    freeMyScript(instance);
}

// The locale belongs to the whole process, so instances made on two threads at once share it. The
// paths don't need to exist, because a failed set-up step is reported and not thrown to the
// caller.
TEST(InkExportLocale, InstancesOnTwoThreadsLeaveTheProcessInCUtf8) {
    auto makeOne = [] { freeMyScript(myscriptInit("/nowhere/conf", "/nowhere", "/nowhere/p", "en_US", 1, 1)); };
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    std::thread first(makeOne), second(makeOne);
    first.join();
    second.join();
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    // A null locale only asks for the current setting and changes nothing. It is read after both
    // joins, when no other thread of the test can still be changing it.
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C.UTF-8");
}

}  // namespace
}  // namespace ink_export::test
