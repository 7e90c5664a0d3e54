/*
 * Makes matrices whose pixels live in page buffers instead of OpenCV's usual memory. newPageMat
 * attaches the shared allocator, and OpenCV then calls it to obtain the pixels and, once the last
 * matrix sharing them lets go, to give them back.
 */
#include "morvo_draw_and_recg/include/tools/page_mat.h"

#include "IwProcess/iwgenericsfunction/page_buffers.h"

namespace notecore {
namespace {

// OpenCV's own allocator for plain matrices, with the pixels from the page buffers.
class PageBufferAllocator final : public cv::MatAllocator {
public:
    cv::UMatData* allocate(int dims, const int* sizes, int type, void* data0, size_t* step, cv::AccessFlag,
                           cv::UMatUsageFlags) const override {
        size_t total = CV_ELEM_SIZE(type);
        // Steps are filled from the last dimension outwards: 3 rows of 5 four-byte pixels give
        // step[1] = 4, step[0] = 20 and a total of 60 bytes.
        for (int i = dims - 1; i >= 0; --i) {
            if (step) {
                if (data0 && step[i] != cv::Mat::AUTO_STEP) total = step[i];
                else step[i] = total;
            }
            total *= static_cast<size_t>(sizes[i]);
        }
        auto* data = static_cast<uchar*>(data0 ? data0 : takePageBuffer(total));
        if (!data) CV_Error(cv::Error::StsNoMem, "no page buffer");
        auto* record = new cv::UMatData(this);
        record->data = record->origdata = data;
        record->size = total;
        // Marks pixels supplied by the caller, so that deallocate drops the record but doesn't
        // release them as a page buffer.
        if (data0) record->flags |= cv::UMatData::USER_ALLOCATED;
        return record;
    }

    bool allocate(cv::UMatData* record, cv::AccessFlag, cv::UMatUsageFlags) const override {
        return record != nullptr;
    }

    void deallocate(cv::UMatData* record) const override {
        if (!record) return;
        if (!(record->flags & cv::UMatData::USER_ALLOCATED)) releasePageBuffer(record->origdata);
        delete record;
    }
};

}  // namespace

cv::MatAllocator* pageMatAllocator() {
    // Never destroyed: matrices may outlive the library's static objects at exit.
    static PageBufferAllocator& allocator = *new PageBufferAllocator;
    return &allocator;
}

cv::Mat newPageMat(int rows, int columns, int type) {
    cv::Mat matrix;
    // Must be set before create, which allocates through whatever allocator the matrix holds then.
    matrix.allocator = pageMatAllocator();
    matrix.create(rows, columns, type);
    return matrix;
}

}  // namespace notecore
