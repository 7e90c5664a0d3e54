/*
 * Checks how the dependency registry keeps shared instances by type and tag, and when it ends
 * them. Entries are put directly or through a lazy factory, then leave by remove, by the close of
 * the scope they were made in, by clear, or at the end of a thread. Small Lifecycle types write
 * each callback into a journal, so the tests can compare the exact order of calls. The ready
 * callback needs a turn of the event loop, which the tests bring about with sendPostedEvents.
 */
#include "lib_base/dependency_registry.h"

#include <QCoreApplication>
#include <QStringList>
#include <gtest/gtest.h>

#include <thread>

namespace iw {
namespace {

// Has no Lifecycle base, so the registry has to accept plain types as well.
struct Service {
    int value = 0;
};

// Writes its callbacks into a journal owned by the test. The tests declare the journal after the
// registry, so it is destroyed first, and a controller has to be removed before the test ends or
// its reference would dangle.
struct Controller : Lifecycle {
    explicit Controller(QStringList& journal) : journal(journal) {}
    void onInit() override { journal << QStringLiteral("init"); }
    void onReady() override { journal << QStringLiteral("ready"); }
    void onClose() override { journal << QStringLiteral("close"); }
    QStringList& journal;
};

TEST(DependencyRegistry, PutKeepsTheFirstInstanceAndTagsSeparateEntries) {
    DependencyRegistry registry;
    auto first = registry.put(std::make_shared<Service>(Service{1}));
    // The second put does not replace anything: it returns the instance already held, so find
    // still gives the value 1. With a tag, the same type gets an entry of its own.
    auto second = registry.put(std::make_shared<Service>(Service{2}));
    auto tagged = registry.put(std::make_shared<Service>(Service{3}), {QStringLiteral("other")});

    EXPECT_EQ(second, first);
    EXPECT_EQ(registry.find<Service>()->value, 1);
    EXPECT_EQ(registry.find<Service>(QStringLiteral("other")), tagged);
    EXPECT_TRUE(registry.isRegistered<Service>(QStringLiteral("other")));
    EXPECT_FALSE(registry.isRegistered<Service>(QStringLiteral("missing")));
}

TEST(DependencyRegistry, FindOfAnAbsentTypeThrowsATypedErrorNamingTheType) {
    DependencyRegistry registry;
    try {
        registry.find<Service>();
        FAIL() << "find of an absent type returned";
    } catch (const RegistryError& error) {
        EXPECT_NE(std::string(error.what()).find("Service"), std::string::npos) << error.what();
    }
}

TEST(DependencyRegistry, LazyPutRunsItsFactoryOnceAtTheFirstFind) {
    DependencyRegistry registry;
    int made = 0;
    // The counter tells asking from making: isRegistered is already true while the factory has not
    // run, the first find runs it, and the second find reuses the result.
    registry.lazyPut<Service>([&] {
        ++made;
        return std::make_shared<Service>(Service{7});
    });
    EXPECT_TRUE(registry.isRegistered<Service>());
    EXPECT_EQ(made, 0);
    EXPECT_EQ(registry.find<Service>()->value, 7);
    registry.find<Service>();
    EXPECT_EQ(made, 1);
}

TEST(DependencyRegistry, ControllersGetInitAtPutReadyOnTheNextTurnAndCloseAtRemove) {
    DependencyRegistry registry;
    QStringList journal;
    registry.put(std::make_shared<Controller>(journal));
    EXPECT_EQ(journal, QStringList{QStringLiteral("init")});
    // Delivers the posted events at once, which stands for the next turn of the event loop. Until
    // then only init has been called.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(journal, (QStringList{QStringLiteral("init"), QStringLiteral("ready")}));
    EXPECT_TRUE(registry.remove<Controller>());
    EXPECT_EQ(journal.last(), QStringLiteral("close"));
    // Removing what is no longer there returns false and does not throw.
    EXPECT_FALSE(registry.remove<Controller>());
}

TEST(DependencyRegistry, AControllerRemovedBeforeTheNextTurnNeverGetsReady) {
    DependencyRegistry registry;
    QStringList journal;
    registry.put(std::make_shared<Controller>(journal));
    // The ready call is still waiting at this point. The later turn must not reach the removed
    // controller, so the journal ends with close.
    registry.remove<Controller>();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(journal, (QStringList{QStringLiteral("init"), QStringLiteral("close")}));
}

TEST(DependencyRegistry, PermanentEntriesResistRemoveAndScopesUnlessForced) {
    DependencyRegistry registry;
    // The empty braces leave the tag at its default. A plain remove of a permanent entry throws
    // and leaves it registered, and only force takes it out.
    registry.put(std::make_shared<Service>(), {{}, Permanence::permanent});
    EXPECT_THROW(registry.remove<Service>(), RegistryError);
    EXPECT_TRUE(registry.isRegistered<Service>());
    EXPECT_TRUE(registry.remove<Service>({}, RemoveMode::force));
    EXPECT_FALSE(registry.isRegistered<Service>());
}

TEST(DependencyRegistry, EntriesMadeInsideARouteScopeGoWithItUnlessPermanent) {
    DependencyRegistry registry;
    QStringList journal;
    // Registered before the scope opens, so closing the scope must not touch it.
    registry.put(std::make_shared<Service>(), {QStringLiteral("before")});
    registry.openScope(QStringLiteral("/noteMainView"));
    registry.put(std::make_shared<Controller>(journal));
    // Made inside the scope like the controller, but its permanence lets it outlive the scope.
    registry.put(std::make_shared<Service>(), {QStringLiteral("kept"), Permanence::permanent});
    registry.closeScope(QStringLiteral("/noteMainView"));

    EXPECT_FALSE(registry.isRegistered<Controller>());
    EXPECT_EQ(journal.last(), QStringLiteral("close"));
    EXPECT_TRUE(registry.isRegistered<Service>(QStringLiteral("kept")));
    EXPECT_TRUE(registry.isRegistered<Service>(QStringLiteral("before")));
}

// Each entry is closed and let go before the one registered ahead of it, permanent ones too, so
// a later entry can still call an earlier one while it closes.
TEST(DependencyRegistry, ClearClosesAndReleasesEveryEntryNewestFirst) {
    // Journals its destruction as well as its close, so the test sees that an entry is released
    // before the next one is closed.
    struct Recording : Lifecycle {
        Recording(QStringList& journal, QString name) : journal(journal), name(std::move(name)) {}
        ~Recording() override { journal << name + QStringLiteral(" gone"); }
        void onClose() override { journal << name + QStringLiteral(" close"); }
        QStringList& journal;
        QString name;
    };
    DependencyRegistry registry;
    QStringList journal;
    registry.put(std::make_shared<Recording>(journal, QStringLiteral("first")), {{}, Permanence::permanent});
    // This factory never runs: clear drops the entry without making the instance only to close it,
    // so the name lazy does not appear in the journal.
    registry.lazyPut<Recording>([&] { return std::make_shared<Recording>(journal, QStringLiteral("lazy")); },
                                {QStringLiteral("never made")});
    registry.put(std::make_shared<Recording>(journal, QStringLiteral("second")), {QStringLiteral("second")});

    registry.clear();

    EXPECT_EQ(journal, (QStringList{"second close", "second gone", "first close", "first gone"}));
    EXPECT_FALSE(registry.isRegistered<Recording>());
    EXPECT_FALSE(registry.isRegistered<Recording>(QStringLiteral("never made")));
}

// A process that ends through exit() destroys its main thread's objects first: the registries
// asked are cleared then, in the order asked, once each, after the thread's own work.
TEST(DependencyRegistry, ClearAtThreadEndClearsEachRegistryAskedWhenTheThreadEnds) {
    struct Closing : Lifecycle {
        Closing(QStringList& journal, QString name) : journal(journal), name(std::move(name)) {}
        void onClose() override { journal << name; }
        QStringList& journal;
        QString name;
    };
    DependencyRegistry first;
    DependencyRegistry second;
    QStringList journal;
    std::thread([&] {
        // The entries are put in the opposite order to the requests below, so the journal shows
        // that the requests decide the order of clearing.
        second.put(std::make_shared<Closing>(journal, QStringLiteral("second")));
        first.put(std::make_shared<Closing>(journal, QStringLiteral("first")));
        first.clearAtThreadEnd();
        second.clearAtThreadEnd();
        // A repeated request adds nothing: first is cleared once and keeps its earlier place.
        first.clearAtThreadEnd();
        journal << QStringLiteral("the thread's work");
    }).join();
    // The clearing happens on the ending thread, and join returns only after that, so the journal
    // can be read here without a lock.
    EXPECT_EQ(journal, (QStringList{"the thread's work", "first", "second"}));
    EXPECT_FALSE(first.isRegistered<Closing>());
    EXPECT_FALSE(second.isRegistered<Closing>());
}

}  // namespace
}  // namespace iw
