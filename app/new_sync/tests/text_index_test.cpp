// The text index of long lists and the cloud listing built on it.

#include "new_sync/task/cloud_listing.h"
#include "new_sync/utils/text_index.h"

#include <gtest/gtest.h>

#include <vector>

namespace iw::file_sync::test {
namespace {

TEST(TextIndexTest, FindsEveryKeyThroughGrowthAndRemovals) {
    std::vector<QString> keys;
    for (int i = 0; i < 5000; ++i) keys.push_back(QStringLiteral("Note\\folder_%1\\file_%2.note").arg(i % 37).arg(i));
    // The index stores positions and no texts, so each call needs this function to turn a position
    // back into its key. The vector must keep a key in place for as long as its position is in the
    // index.
    const auto keyAt = [&keys](std::size_t at) -> const QString& { return keys[at]; };
    TextIndex index;  // grows from its smallest size on the way
    for (std::size_t at = 0; at < keys.size(); ++at) ASSERT_EQ(index.insert(keys[at], at, keyAt), at);
    // A key already there keeps its first position.
    keys.push_back(keys[42]);
    // The copy at position 5000 is not stored; the answer is 42, the position of the equal key.
    // That is why the copy can be popped from the vector afterwards.
    EXPECT_EQ(index.insert(keys.back(), keys.size() - 1, keyAt), 42U);
    keys.pop_back();
    EXPECT_EQ(index.size(), 5000U);

    // Every third key out: the others are still found past the gaps.
    for (std::size_t at = 0; at < keys.size(); at += 3) ASSERT_EQ(index.erase(keys[at], keyAt), at);
    // Erasing a key a second time answers npos.
    EXPECT_EQ(index.erase(keys[0], keyAt), TextIndex::npos);
    for (std::size_t at = 0; at < keys.size(); ++at)
        ASSERT_EQ(index.find(keys[at], keyAt), at % 3 == 0 ? TextIndex::npos : at) << keys[at].toStdString();
    EXPECT_EQ(index.find(QStringLiteral("Note\\elsewhere"), keyAt), TextIndex::npos);
    // Positions 0, 3, up to 4998 were erased, which is 1667 keys, so 3333 remain.
    EXPECT_EQ(index.size(), 5000U - 1667U);
}

// The batched lookup answers each key as a single find does, across batch ends and with
// keys that are missing, removed or empty.
TEST(TextIndexTest, FindEachAnswersAsFindDoes) {
    std::vector<QString> keys;
    for (int i = 0; i < 300; ++i) keys.push_back(QStringLiteral("Document\\folder_%1\\file_%2.pdf").arg(i % 7).arg(i));
    const auto keyAt = [&keys](std::size_t at) -> const QString& { return keys[at]; };
    TextIndex index(keys.size());
    for (std::size_t at = 0; at < keys.size(); ++at) index.insert(keys[at], at, keyAt);
    // Removes positions 0, 5, up to 295, so the lookup also meets gaps.
    for (std::size_t at = 0; at < keys.size(); at += 5) index.erase(keys[at], keyAt);
    std::vector<QString> asked = keys;
    // The empty key takes slot 17 and shifts the later ones by one: asked[18] is keys[17], while
    // asked[5] is still keys[5].
    asked.insert(asked.begin() + 17, QString());
    asked.push_back(QStringLiteral("Document\\elsewhere"));
    // The filler is neither npos nor a position below 300, so a slot the callback never reaches
    // fails the comparison.
    std::vector<std::size_t> found(asked.size(), 12345);
    index.findEach(asked.size(), [&asked](std::size_t i) { return QStringView(asked[i]); }, keyAt,
                   [&found](std::size_t i, std::size_t at) { found[i] = at; });
    for (std::size_t i = 0; i < asked.size(); ++i) {
        // Empty keys are not passed to find; the batch has to answer npos for them by itself.
        const std::size_t single = asked[i].isEmpty() ? TextIndex::npos : index.find(asked[i], keyAt);
        ASSERT_EQ(found[i], single) << i;
    }
    EXPECT_EQ(found[17], TextIndex::npos);
    EXPECT_EQ(found[18], 17U) << "a key past the empty one";
    EXPECT_EQ(found[5], TextIndex::npos) << "a removed key";
}

CloudResult entry(const char* id, const char* path) {
    CloudResult result;
    result.serverId = QString::fromLatin1(id);
    result.path = QString::fromLatin1(path);
    return result;
}

std::vector<QString> pathsOf(const CloudListing& listing) {
    std::vector<QString> paths;
    // An entry without a path becomes an empty string, so the result keeps one item per entry.
    for (const CloudResult& known : listing.entries()) paths.push_back(known.path.value_or(QString()));
    return paths;
}

TEST(TextIndexTest, CloudListingKeepsPlacesInPutOrder) {
    CloudListing listing;
    EXPECT_TRUE(listing.isEmpty());
    listing.put(QStringLiteral("1"), entry("1", "Note\\a"));
    listing.put(QStringLiteral("2"), entry("2", "Note\\b"));
    listing.put(QStringLiteral("3"), entry("3", "Document\\c"));
    // Putting a known id changes its entry without moving it, so b2 stays between a and c.
    listing.put(QStringLiteral("2"), entry("2", "Note\\b2"));  // replaced in its place
    EXPECT_EQ(pathsOf(listing), (std::vector<QString>{"Note\\a", "Note\\b2", "Document\\c"}));

    listing.remove(QStringLiteral("1"));
    // Removing an id that was never put changes nothing.
    listing.remove(QStringLiteral("unknown"));
    listing.put(QStringLiteral("1"), entry("1", "Note\\a"));  // a removed id comes back at the end
    EXPECT_EQ(pathsOf(listing), (std::vector<QString>{"Note\\b2", "Document\\c", "Note\\a"}));
    EXPECT_EQ(listing.size(), 3U);

    listing.update([](CloudResult& known) { known.md5 = QStringLiteral("m"); });
    // The path is read without a check, which works because each entry put above has one. Both
    // Note entries go, the last one and the one in front of id 3.
    listing.removeIf([](const CloudResult& known) { return known.path->startsWith(QStringLiteral("Note\\")); });
    EXPECT_EQ(pathsOf(listing), (std::vector<QString>{"Document\\c"}));
    EXPECT_FALSE(listing.contains(QStringLiteral("2")));
    ASSERT_TRUE(listing.find(QStringLiteral("3")));
    // The lookup by id still reaches the right entry after its neighbours left, and the entry
    // carries the value written by update.
    EXPECT_EQ(listing.find(QStringLiteral("3"))->md5, QStringLiteral("m"));
    EXPECT_EQ(listing.find(QStringLiteral("1")), std::nullopt);
    EXPECT_EQ(listing.size(), 1U);
}

}  // namespace
}  // namespace iw::file_sync::test
