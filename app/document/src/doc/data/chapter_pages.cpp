#include "document/doc/data/chapter_pages.h"

namespace iw::document {

// With chapters of 10 and 5 pages, chapter 2, page 3 gives 10 + 5 + 3 = 18. A chapter outside 0 to
// chapterCount - 1 gives -1.
int pageNumberFromLocation(int chapter, int page, int chapterCount, std::map<int, int>& cache,
                           const std::function<int(int chapter)>& pagesOf) {
    int start = 0;
    for (int i = 0; i < chapterCount; ++i) {
        if (chapter == i) return start + page;
        const auto cached = cache.find(i);
        if (cached != cache.end()) {
            start = cached->second;
        } else {
            // The entry for i holds the pages up to the end of chapter i, which is where chapter i
            // + 1 starts: 10, then 15 in the example above.
            start += pagesOf(i);
            cache[i] = start;
        }
    }
    return -1;
}

}  // namespace iw::document
