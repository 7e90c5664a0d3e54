// The plugin's core without the channel, on both platforms (Windows under wine64, over the
// Win32 named objects): the keys it stores and clears, what a reader then sees, and the UTF-8
// texts it turns into paths.
#include "overlay_plugin/sync_overlay_plugin.h"

#include "overlay_core/status_reader.h"
#include "overlay_plugin/utf.h"

#include <gtest/gtest.h>

namespace iw::overlay {
namespace {

// Builds the call the plugin's core takes, with arguments by name, so no channel or event loop is
// needed.
OverlayCall call(std::string method, std::map<std::string, OverlayArgument> arguments = {}) {
    return {std::move(method), std::move(arguments)};
}

OverlayCall status(const std::string& path, const std::string& text) {
    return call("updateFileStatus", {{"path", path}, {"status", text}});
}

// std::get throws when the reply holds another type, so an unexpected error reply fails the test
// instead of reading as a status.
std::string fileStatus(SyncOverlayPlugin& plugin, const std::string& path) {
    return std::get<std::string>(plugin.DispatchOverlayCall(call("getFileStatus", {{"path", path}})));
}

// A new reader for each question keeps nothing from an earlier snapshot.
std::string published(std::u16string_view path) { return StatusReader().QueryPathStatus(path); }

std::vector<std::string> logs(SyncOverlayPlugin& plugin) {
    return std::get<std::vector<std::string>>(plugin.DispatchOverlayCall(call("getRecentLogs")));
}

TEST(SyncOverlayPluginTest, KeysAreStoredClearedAndPublishedAsNormalised) {
    std::vector<std::u16string> notified;
    SyncOverlayPlugin plugin({.notifyItem = [&](std::u16string_view path) { notified.emplace_back(path); }, .module = {}});
    EXPECT_EQ(plugin.DispatchOverlayCall(call("setSyncRoot", {{"path", std::string("C:\\Sync")}})), OverlayReply(std::monostate{}));
    // The first path uses slashes and the last has capitals and a letter outside ASCII, so the
    // lookups below must go through the same normalisation to find them.
    for (const char* path : {"c:/sync/ab", "c:\\sync\\ab\\x.txt", "c:\\sync\\abc", "C:\\SYNC\\Ä.txt"})
        EXPECT_EQ(plugin.DispatchOverlayCall(status(path, "syncing")), OverlayReply(std::monostate{})) << path;
    EXPECT_EQ(fileStatus(plugin, "C:\\Sync\\AB\\"), "syncing");
    // The stored key keeps its capital Ä while the ASCII letters around it become small, so the
    // path with ä is a different key.
    EXPECT_EQ(fileStatus(plugin, "c:\\sync\\ä.txt"), "unsynced") << "only ASCII letters fold";
    EXPECT_EQ(published(u"\\\\?\\c:\\sync\\ab\\x.txt"), "syncing");

    notified.clear();
    plugin.DispatchOverlayCall(call("clearAll", {{"path", std::string("c:\\sync\\ab")}}));
    EXPECT_EQ(fileStatus(plugin, "c:\\sync\\ab"), "unsynced");
    EXPECT_EQ(fileStatus(plugin, "c:\\sync\\ab\\x.txt"), "unsynced");
    // abc begins with the same letters as the cleared folder, but no separator follows them, so it
    // stays.
    EXPECT_EQ(fileStatus(plugin, "c:\\sync\\abc"), "syncing");
    EXPECT_EQ(published(u"c:\\sync\\ab\\x.txt"), "unsynced");
    EXPECT_EQ(published(u"c:\\sync\\abc"), "syncing");
    EXPECT_EQ(notified, std::vector<std::u16string>{u"c:\\sync\\ab"}) << "the folder does not exist: only it is visited";
    EXPECT_EQ(logs(plugin).back(), "clearAll: path=c:\\sync\\ab");

    // A key longer than an entry can hold is not stored, and the log says so.
    const std::string longPath = "c:\\sync\\" + std::string(65535, 'x');
    EXPECT_EQ(plugin.DispatchOverlayCall(status(longPath, "synced")), OverlayReply(std::monostate{}));
    EXPECT_EQ(fileStatus(plugin, longPath), "unsynced");
    // The second line from the end, because the update adds its own line after this one.
    EXPECT_EQ(logs(plugin).end()[-2], "key not stored: 65543 units");
    EXPECT_EQ(plugin.DispatchOverlayCall(call("getStatus")), OverlayReply(OverlayNotImplemented{}));
}

TEST(SyncOverlayPluginTest, Utf8TextsBecomeUtf16WithInvalidSequencesReplaced) {
    // One replacement stands for a cut-off sequence, and the byte that broke it is kept: E2 82 x
    // gives U+FFFD and x. C0 can never start a sequence, so C0 AF gives two, while an encoded
    // surrogate is replaced as a whole.
    const struct {
        std::string utf8;
        std::u16string utf16;
    } rows[] = {
        {"", u""},
        {"c:\\sync\\\xC3\x84.txt", u"c:\\sync\\\u00C4.txt"},
        {"\xF0\x9F\x93\x9D", u"\U0001F4DD"},
        {"a\xFF" "b", u"a\uFFFDb"},
        {"\xC3", u"\uFFFD"},
        {"\xE2\x82" "x", u"\uFFFDx"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},
        {"\xED\xA0\x80", u"\uFFFD"},  // an encoded surrogate
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Utf8ToWide(row.utf8), row.utf16) << row.utf8;
        // Only rows without a replacement can be turned back, since U+FFFD no longer tells which
        // bytes it stood for.
        if (row.utf16.find(u'\uFFFD') == std::u16string::npos) {
            EXPECT_EQ(WideToUtf8(row.utf16), row.utf8);
        }
    }
}

}  // namespace
}  // namespace iw::overlay
