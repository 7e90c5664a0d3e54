#include <plugin_note/common/sync_directory_callbacks.h>

#include "service_stores.h"

#include <lib_base/file_open_service_factory.h>
#include <lib_base/sync_directory/sync_directory_prompts.h>
#include <lib_base/sync_directory/sync_directory_service.h>
#include <lib_base/translation.h>
#include <lib_base/ui/easy_float.h>
#include <lib_base/ui/toast_card.h>
#include <test_support/run_task.h>

#include <QDir>
#include <gtest/gtest.h>

namespace iw::note {
namespace {

class NoPrompts : public SyncDirectoryPrompts {
public:
    QCoro::Task<bool> confirmFirstSyncDirectory(QString, FirstRunChoices) override { co_return false; }
    void showToast(const QString&) override {}
};

FolderPicker answering(std::optional<QString> folder) {
    return [folder]() -> QCoro::Task<std::optional<QString>> { co_return folder; };
}

class SyncDirectoryCallbacksTest : public ::testing::Test {
protected:
    void SetUp() override {
        DependencyRegistry::instance().put(std::make_shared<SyncDirectoryService>(std::make_shared<NoPrompts>(), nullptr));
    }
    void TearDown() override {
        DependencyRegistry::instance().remove<SyncDirectoryService>({}, RemoveMode::force);
        ui::EasyFloat::instance().dismiss();
    }
    // Lines are wrapped at spaces, so texts compare without them.
    static QString withoutSpaces(QString text) { return text.remove(' '); }
    static QStringList toastTexts() {
        QStringList texts;
        for (const ui::ToastContainer& toast : ui::EasyFloat::instance().toasts()) {
            const std::unique_ptr<QWidget> widget = toast.content();
            if (auto* card = qobject_cast<ui::ToastCard*>(widget.get())) texts.append(withoutSpaces(card->lineTexts().join("")));
        }
        return texts;
    }

    test_stores::ServiceStores stores;
};

TEST_F(SyncDirectoryCallbacksTest, OnlyAValidatedFolderIsAnsweredAndOnlyARejectionToasts) {
    const QString chosen = stores.folder.path() + QStringLiteral("/Chosen");
    QDir().mkpath(chosen);
    EXPECT_EQ(test::runTask(pickSyncDirectoryCallback(answering(std::nullopt))), std::nullopt);
    EXPECT_TRUE(toastTexts().isEmpty());

    EXPECT_EQ(test::runTask(pickSyncDirectoryCallback(answering(chosen))), chosen);
    EXPECT_TRUE(toastTexts().isEmpty());

    // Inside the current sync folder: rejected with the validation's message.
    const QString nested = stores.syncRoot() + QStringLiteral("/Inner");
    QDir().mkpath(nested);
    EXPECT_EQ(test::runTask(pickSyncDirectoryCallback(answering(nested))), std::nullopt);
    EXPECT_EQ(toastTexts(), QStringList{withoutSpaces(tr(QStringLiteral("assistant_sync_directory_error_nested_path")))});
}

TEST_F(SyncDirectoryCallbacksTest, BothAreReachedByNameAndTheChangeFlowAnswersUnchanged) {
    const QString chosen = stores.folder.path() + QStringLiteral("/Chosen");
    QDir().mkpath(chosen);
    registerSyncDirectoryCallbacks(answering(chosen), []() -> QCoro::Task<bool> { co_return true; });
    auto& factory = FileOpenServiceFactory::instance();
    EXPECT_EQ(test::runTask(factory.callFunc(QStringLiteral("pickSyncDirectory")).outcome()).toString(), chosen);
    EXPECT_TRUE(test::runTask(factory.callFunc(QStringLiteral("changeSyncDir")).outcome()).toBool());
}

}  // namespace
}  // namespace iw::note
