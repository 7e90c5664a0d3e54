#pragma once
// The native-library bindings' tests: running a test's body on a thread of its own (each thread
// has its own bindings, opened from the library folder the test set for the process), the
// message of a typed error, and a test whose process loads libraries from a folder of its own.

#include "native_library/thread_library.h"

#include <QThread>
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace iw::test {

// Runs the body on a new QThread and waits; an exception of the body fails the test there.
inline void onFreshThread(const std::function<void()>& body) {
    std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            body();
        } catch (const std::exception& error) {
            ADD_FAILURE() << "thrown on the thread: " << error.what();
        }
    }));
    thread->start();
    thread->wait();
}

// The message of the exception of type Error that the call throws.
template <typename Error>
std::string errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const Error& error) {
        return error.what();
    }
    ADD_FAILURE() << "nothing thrown";
    return {};
}

// Points the process's library folder at a folder for the test, and back afterwards.
class LibraryFolderTest : public testing::Test {
protected:
    explicit LibraryFolderTest(QString folder) : folder_(std::move(folder)) {}
    void SetUp() override { iw::setNativeLibraryFolder(folder_); }
    void TearDown() override { iw::setNativeLibraryFolder({}); }

    QString folder_;
};

}  // namespace iw::test
