#pragma once
// The Linux registry's hive files: "<application-support>/registry/machine.hive" and
// "user.hive", where the application-support folder is <XDG_DATA_HOME, else
// ~/.local/share>/inkwarden/inkwarden_tandro, as the application finds it. The folder is made
// 0700 and the files 0600. A change holds an exclusive flock of "<hive>.lock" while it reads the
// hive, changes it and writes it through "<hive>.update", which it fsyncs and renames over the
// hive; a reader needs no lock, as the hive file is only ever replaced whole.

#include "registry/registry.h"
#include "registry_hive.h"

#include <functional>
#include <string>

namespace iw::registry {

std::string hiveFilePath(Hive hive);

// Reads the hive (empty when its file does not exist yet): kSuccess or kBadDatabase.
long readHive(Hive hive, HiveKey& root);

// Runs change on the hive under its lock and writes the result back when change answers
// kSuccess and has set changed; answers change's code, or the code of a failed read or write.
// A failure leaves the hive file as it was.
long changeHive(Hive hive, const std::function<long(HiveKey& root, bool& changed)>& change);

}  // namespace iw::registry
