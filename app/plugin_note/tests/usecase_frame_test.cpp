#include <plugin_note/data/note_repository_impl.h>
#include <plugin_note/domain/failure.h>
#include <plugin_note/domain/repositories.h>
#include <plugin_note/domain/usecases/upgrade_note_usecases.h>

#include "fake_note_data_source.h"

#include <core/iw_error.h>
#include <test_support/run_task.h>

#include <gtest/gtest.h>

#include <memory>

namespace iw::note {
namespace {

QCoro::Task<int> failingStep() {
    throw IwError(QStringLiteral("note is locked"));
    co_return 0;
}

QCoro::Task<int> answeringStep() { co_return 42; }

TEST(UseCaseFrameTest, ARepositoryErrorBecomesACommonFailureWithItsText) {
    const Result<int> failed = test::runTask(failureOrValue(failingStep()));
    ASSERT_TRUE(failed.isFailure());
    EXPECT_EQ(failed.failureRef().kind(), Failure::Kind::common);
    EXPECT_EQ(failed.failureRef().message(), "note is locked");

    const OpenNoteFailure opened = OpenNoteFailure::from(failed.failureRef());
    EXPECT_EQ(opened.kind(), Failure::Kind::openNote);
    EXPECT_EQ(opened.message(), "note is locked");

    const Result<int> answered = test::runTask(failureOrValue(answeringStep()));
    ASSERT_TRUE(answered.isValue());
    EXPECT_EQ(answered.valueRef(), 42);
}

TEST(UseCaseFrameTest, FailuresWithEqualMessagesAreEqual) {
    EXPECT_EQ(CommonFailure("a"), CommonFailure("a"));
    EXPECT_EQ(Failure(CommonFailure("a")), Failure(OpenNoteFailure("a")));
    EXPECT_NE(CommonFailure("a"), CommonFailure("b"));
    EXPECT_EQ(Result<int>::failure(CommonFailure("a")), Result<int>::failure(CommonFailure("a")));
    EXPECT_NE(Result<int>::failure(CommonFailure("a")), Result<int>::value(1));
}

TEST(UseCaseFrameTest, CancellingAVerifyUpgradeReachesTheDataSourceOnce) {
    auto source = std::make_shared<fakes::FakeNoteDataSource>();
    VerifyUpgradeNoteUseCase useCase(std::make_shared<NoteRepositoryImpl>(source));
    useCase.cancel();  // nothing running: returns at once
    EXPECT_EQ(source->cancels, 1);
}

}  // namespace
}  // namespace iw::note
