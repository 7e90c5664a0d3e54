#pragma once
// The stop request of a running file upgrade, kept in the processing context: set by another
// thread through the C interface, read by the upgrade once per page.

#include "IwProcess/iwcommon.h"

namespace notecore {

inline bool upgradeStopRequested(const IwCommon& common) { return common.stopUpdate != 0; }
inline void clearUpgradeStop(IwCommon& common) { common.stopUpdate = 0; }

}  // namespace notecore
