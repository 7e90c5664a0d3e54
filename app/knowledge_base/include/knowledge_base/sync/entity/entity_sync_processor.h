#pragma once
// The processor of one kind of synced entity: a local row type L against a server record type S.
// compareData decides; each operation of the decision's name carries it out.

#include "knowledge_base/sync/entity/compare_result.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace iw::knowledge_base {

template <class L, class S>
class EntitySyncProcessor {
public:
    using Local = L;
    using Server = S;
    virtual ~EntitySyncProcessor() = default;

    virtual QCoro::Task<CompareResult> compareData(std::optional<L> local, std::optional<S> server) = 0;
    virtual QCoro::Task<> noChange(std::optional<L> local, std::optional<S> server) = 0;
    virtual QCoro::Task<> cloudDelete(L local) = 0;
    virtual QCoro::Task<> cloudUpdate(L local) = 0;
    virtual QCoro::Task<> cloudAdd(L local) = 0;
    virtual QCoro::Task<> localAdd(S server) = 0;
    virtual QCoro::Task<> localUpdate(S server) = 0;
    virtual QCoro::Task<> localDelete(L local) = 0;
};

}  // namespace iw::knowledge_base
