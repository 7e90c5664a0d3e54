// The per-event adapter of the push socket: envelopes, state relays and listener changes.

#include "fake_push_socket_client.h"

#include "sync_base/core/socket_manager.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace iw::sync_base::test {
namespace {

using nlohmann::ordered_json;

// Collects the callbacks of several listeners in one list, so a test can compare their order as
// well as their content. The listeners capture this object's address, so it must stay in place for
// as long as they may be called.
struct Heard {
    QStringList lines;
    std::shared_ptr<SocketIoListener> listener(const QString& name) {
        return std::make_shared<SocketIoListener>(SocketIoListener{
            .onStateChange = [this, name](int state) { lines.append(QStringLiteral("%1 state %2").arg(name).arg(state)); },
            .onError =
                [this, name](const SocketError& error) {
                    // The error is either a server's answer with a code or a raw JSON value from
                    // the client; the differing prefixes show which alternative arrived.
                    if (const auto* server = std::get_if<SocketMessageException>(&error)) lines.append(name + QStringLiteral(" error ") + server->toString());
                    else lines.append(name + QStringLiteral(" client error ") + QString::fromStdString(std::get<ordered_json>(error).dump()));
                },
            .onData =
                [this, name](const std::optional<ordered_json>& data) {
                    // An absent value is written as "none", which keeps it apart from a JSON null,
                    // whose dump is "null".
                    lines.append(name + QStringLiteral(" data ") + (data ? QString::fromStdString(data->dump()) : QStringLiteral("none")));
                },
        });
    }
};

TEST(SocketManager, EnvelopesReachTheListenersAsDataErrorsOrNothing) {
    FakePushSocketClient client;
    SocketManager manager(QStringLiteral("digest"), client);
    Heard heard;
    manager.addListener(heard.listener("a"));
    // Only a text code counts: "200" gives data, or nothing when the field is absent, and another
    // text code gives an error. A numeric code, a message that is not text, an array and broken
    // JSON reach no listener at all.
    const std::pair<const char*, QStringList> rows[] = {
        {R"({"code":"200","data":[1,2]})", {"a data [1,2]"}},
        {R"({"code":"200"})", {"a data none"}},
        {R"({"code":"E0001","msg":"x"})", {"a error code:E0001,message:x"}},
        {R"({"code":200,"data":1})", {}},
        {R"({"code":"E1","msg":7})", {}},
        {"", {}},
        {"[1,2]", {}},
        {"not json", {}},
    };
    for (const auto& [payload, expected] : rows) {
        heard.lines.clear();
        // Building ordered_json from a C string makes a JSON text holding the payload, not a
        // parsed object; that is the form in which the manager accepts an envelope.
        client.deliver(QStringLiteral("digest"), ordered_json(payload));
        EXPECT_EQ(heard.lines, expected) << payload;
    }
    heard.lines.clear();
    // Here parse() makes a real object with the same content as an accepted row, so only the form
    // differs.
    client.deliver(QStringLiteral("digest"), ordered_json::parse(R"({"code":"200"})"));
    EXPECT_TRUE(heard.lines.isEmpty()) << "a payload that is not a text is ignored";
    // The client's failure value is handed on unchanged; dump() adds the quotes seen in the
    // expected line.
    client.fail(QStringLiteral("digest"), ordered_json("refused"));
    EXPECT_EQ(heard.lines, QStringList{"a client error \"refused\""});
}

TEST(SocketManager, StatesGoToEveryListenerAndOnReplaysAConnectedState) {
    FakePushSocketClient client;
    SocketManager manager(QStringLiteral("digest"), client);
    Heard heard;
    const auto a = heard.listener("a");
    const auto b = heard.listener("b");
    manager.addListener(a);
    manager.addListener(b);
    client.publishState(1);
    // The repeated state is relayed once: the expected list has a single "state 1" per listener.
    client.publishState(1);
    client.publishState(2);
    // Events are processed before the lines are compared, so relays that were queued have arrived.
    QCoreApplication::processEvents();
    EXPECT_EQ(heard.lines, (QStringList{"a state 1", "b state 1", "a state 2", "b state 2"}));

    heard.lines.clear();
    // Removal takes the same shared pointer that was added, which is why the test keeps it in a
    // variable.
    manager.removeListener(a);
    manager.on();
    // No state is published here; on() itself tells the remaining listener the current state 2,
    // and does so before it returns.
    EXPECT_EQ(heard.lines, QStringList{"b state 2"});
    // The whole log is compared, so neither the constructor nor adding and removing listeners
    // asked the client for anything that it records.
    EXPECT_EQ(client.calls, QStringList{"addEvent digest"});
    manager.off();
    EXPECT_EQ(client.calls.last(), QStringLiteral("disconnect digest"));
}

TEST(SocketManager, AListenerMayChangeTheListDuringARelay) {
    FakePushSocketClient client;
    SocketManager manager(QStringLiteral("digest"), client);
    Heard heard;
    const auto late = heard.listener("late");
    std::shared_ptr<SocketIoListener> self = heard.listener("self");
    const auto other = heard.listener("other");
    // The callback is stored inside the listener it refers to. Capturing the shared pointer would
    // make the listener own itself and never be freed, so it holds a weak one and locks it when
    // called.
    self->onData = [&, weakSelf = std::weak_ptr<SocketIoListener>(self)](const std::optional<ordered_json>&) {
        heard.lines.append(QStringLiteral("self data"));
        manager.removeListener(weakSelf.lock());
        manager.addListener(late);
    };
    manager.addListener(self);
    manager.addListener(other);
    client.deliver(QStringLiteral("digest"), ordered_json(R"({"code":"200","data":1})"));
    // The running relay keeps to the listeners it began with: "other" is still reached although
    // "self" left before it, and "late" hears nothing yet.
    EXPECT_EQ(heard.lines, (QStringList{"self data", "other data 1"}));
    heard.lines.clear();
    client.deliver(QStringLiteral("digest"), ordered_json(R"({"code":"200","data":2})"));
    // The next delivery uses the changed list, with the newcomer at the end.
    EXPECT_EQ(heard.lines, (QStringList{"other data 2", "late data 2"}));
}

}  // namespace
}  // namespace iw::sync_base::test
