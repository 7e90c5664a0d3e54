#pragma once
// An IntArray argument: the record and its element buffer as two zero-filled C allocations,
// released (buffer, then record) when it goes.

#include <notecore/notecore.h>

#include <QList>

#include <cstdlib>
#include <new>

namespace iw {

class CIntArray {
public:
    explicit CIntArray(const QList<int>& values)
        : record_(static_cast<IntArray*>(std::calloc(1, sizeof(IntArray)))),
          items_(static_cast<std::int32_t*>(std::calloc(values.isEmpty() ? 1 : std::size_t(values.size()), sizeof(std::int32_t)))) {
        if (!record_ || !items_) {
            release();
            throw std::bad_alloc();
        }
        for (qsizetype i = 0; i < values.size(); ++i) items_[i] = values[i];
        record_->items = items_;
        record_->count = static_cast<std::int32_t>(values.size());
    }
    CIntArray(const CIntArray&) = delete;
    CIntArray& operator=(const CIntArray&) = delete;
    ~CIntArray() { release(); }

    const IntArray& record() const { return *record_; }

private:
    void release() {
        std::free(items_);
        std::free(record_);
    }

    IntArray* record_;
    std::int32_t* items_;
};

}  // namespace iw
