#pragma once
// The leak checker's options for a sync child this process starts: the suppressions this process
// has, and one more: OpenSSL's state of the worker threads still running when the child exits,
// which the checker reports without a frame of ours.

#include <QString>

namespace iw::test {

// Writes the child's suppression file into the folder; the LSAN_OPTIONS value to start it with.
QString writeChildLeakRules(const QString& folder);

}  // namespace iw::test
