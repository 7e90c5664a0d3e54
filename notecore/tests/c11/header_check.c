/* Compiled as strict C11 with warnings as errors: the public header must stay plain C, its
 * records usable by value and its exports callable from C. */
#include "notecore/notecore.h"

int notecore_header_is_c11(void);
int notecore_header_is_c11(void) {
    CNoteImageList images = {NULL, 0};
    TextBoxList boxes = {NULL, 0};
    void (*freeImages)(CNoteImageList) = freeCNoteImageList;
    int64_t (*create)(void) = createInkWardenNote;
    CLinkInfo (*link)(const char*, int32_t, int32_t, int32_t) = loadPageLinkInfo;
    PageOriInfoList (*orientations)(const char*, IntArray) = fetchPagesOrientation;
    bool (*dump)(const uint32_t*, CIMAGE**) = writeTrails;
    (void)boxes;
    return images.count + (freeImages != NULL) + (create != NULL) + (link != NULL) + (orientations != NULL) +
           (dump != NULL) - 5;
}
