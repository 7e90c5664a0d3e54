// The task link record's JSON form, equality and hash.

#include "calendar/link_entity.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace iw::calendar {
namespace {

TEST(TaskLinkRecord, WritesTheSixKeysWithNullsAndReadsMissingKeysAsAbsent) {
    LinkEntity link;
    link.filePath = QStringLiteral("/n/a.note");
    link.page = 3;
    const QJsonObject written = QJsonDocument::fromJson(link.toJson().toUtf8()).object();
    // QJsonObject returns its keys sorted, so this list is alphabetical whatever order they were
    // written in.
    EXPECT_EQ(written.keys(), (QStringList{"appName", "fileId", "filePath", "page", "pageId", "taskTitle"}));
    // A missing key would read as undefined, not null, so this shows the null was really written.
    EXPECT_TRUE(written.value("appName").isNull());
    EXPECT_EQ(written.value("page").toInt(), 3);
    EXPECT_EQ(LinkEntity::fromJson(link.toJson()), link);

    // A key that is null and keys that are missing must both read as absent.
    const LinkEntity read = LinkEntity::fromJson(QStringLiteral(R"({"fileId":"F1","pageId":null})"));
    EXPECT_EQ(read.fileId, QStringLiteral("F1"));
    EXPECT_FALSE(read.pageId);
    EXPECT_FALSE(read.page);
    EXPECT_FALSE(read.appName);
}

TEST(TaskLinkRecord, EqualRecordsHashAlikeAndOneFieldMakesThemDiffer) {
    const LinkEntity a{QStringLiteral("note"), QStringLiteral("/n/a.note"), QStringLiteral("F1"), 2, QStringLiteral("P2"), QStringLiteral("t")};
    LinkEntity b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    b.taskTitle.reset();
    EXPECT_NE(a, b);
    // The hash is the XOR of the fields that are set, so the cleared taskTitle adds nothing. The
    // page needs the leading :: because an int brings no namespace in which to look qHash up.
    EXPECT_EQ(qHash(b), qHash(*a.appName) ^ qHash(*a.filePath) ^ qHash(*a.fileId) ^ ::qHash(2) ^ qHash(*a.pageId));
}

}  // namespace
}  // namespace iw::calendar
