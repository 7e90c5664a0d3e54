#pragma once
// The real S3-compatible store of tests/peers (s3_peer.js on @20minutes/s3rver), started by a
// test on 127.0.0.1 over a folder of the test's own, and killed by its process id. It holds
// one bucket and knows one test account; it checks every AWS Signature V4 it gets.
// available() is false (unavailableReason says why) without Node.js 20 or newer on PATH or
// without the installed peer package: tests then skip.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <optional>
#include <string>

namespace iw::test {

struct S3TestAccount {
    static constexpr const char* accessKeyId = "INKWARDENTESTKEY";
    static constexpr const char* secret = "inkwarden-test-secret-key";
    static constexpr const char* bucket = "test-bucket";
    static constexpr const char* region = "us-east-1";
};

class NodeS3Peer {
public:
    static bool available();
    static QString unavailableReason();

    // Starts the store on any free port and waits until it listens.
    NodeS3Peer();
    ~NodeS3Peer();

    quint16 port() const { return port_; }

    // The stored bytes of an object of the bucket, none when absent.
    std::optional<QByteArray> object(const std::string& key) const;
    void kill();

private:
    QTemporaryDir folder_;
    QProcess process_;
    quint16 port_ = 0;
};

}  // namespace iw::test
