#pragma once
// The stop request of a running file upgrade, kept in the processing context: set by another
// thread through the C interface, read by the upgrade once per page. A flag with no other data
// behind it, so relaxed access is enough.

#include "IwProcess/iwcommon.h"

#include <atomic>

namespace notecore {

inline void requestUpgradeStop(IwCommon& common) { common.stopUpdate.store(1, std::memory_order_relaxed); }
inline bool upgradeStopRequested(const IwCommon& common) {
    return common.stopUpdate.load(std::memory_order_relaxed) != 0;
}
inline void clearUpgradeStop(IwCommon& common) { common.stopUpdate.store(0, std::memory_order_relaxed); }

}  // namespace notecore
