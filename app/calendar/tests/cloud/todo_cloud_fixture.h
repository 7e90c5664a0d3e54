#pragma once
// The to-do sync tests' fixture over the to-do world (stores, fake cloud, fake clock, fake push
// socket, devices of one signed-in user), with the request helpers the tests read.

#include "lib_base/guarded_context.h"
#include "lib_base/http_manager.h"
#include "test_support/run_task.h"
#include "test_support/wait_until.h"
#include "todo_reliability/todo_world.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace iw::calendar::test {

using iw::test::RecordedRequest;
using iw::test::runTask;
using iw::test::waitUntil;
using namespace iw::test::fake_cloud;
using namespace std::chrono_literals;

class TodoCloudTest : public ::testing::Test, public TodoWorld {
public:
    void SetUp() override { start(); }
    void TearDown() override { stop(); }

    // One forced run to its end.
    Either<bool> sync(TodoDevice& device) {
        const std::optional<Either<bool>> result = TodoWorld::sync(device);
        if (!result) {
            ADD_FAILURE() << "the run did not end";
            return Either<bool>::failure(Failure{QStringLiteral("no end")});
        }
        return *result;
    }

    // One run that must succeed.
    void syncOk(TodoDevice& device) {
        const Either<bool> result = sync(device);
        EXPECT_TRUE(result.isValue()) << (result.isFailure() ? result.failureRef().message.toStdString() : "");
    }

    std::vector<RecordedRequest> requestsSince(std::size_t from) const {
        const std::vector<RecordedRequest> all = cloud.requests();
        return std::vector<RecordedRequest>(all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end());
    }

    // "METHOD path below /api/" of each request.
    static std::vector<std::string> calls(const std::vector<RecordedRequest>& requests) {
        std::vector<std::string> lines;
        for (const RecordedRequest& r : requests) lines.push_back(r.method + " " + r.path.substr(5));
        return lines;
    }

    std::string clientId() { return links->_getClientId().toStdString(); }
};

}  // namespace iw::calendar::test
