#pragma once
// Absolute page numbers across the chapters of a laid-out document: the page k of chapter c is
// the pages of chapters 0 to c - 1 together, plus k. Both document contexts number pages so.

#include <functional>
#include <map>

namespace iw::document {

// The absolute 0-based page of (chapter, page), or -1 when the chapter is not below
// chapterCount. cache holds, for each chapter passed, the pages of chapters 0 to it; each
// chapter's count is asked of pagesOf once for as long as the cache lives.
int pageNumberFromLocation(int chapter, int page, int chapterCount, std::map<int, int>& cache,
                           const std::function<int(int chapter)>& pagesOf);

}  // namespace iw::document
