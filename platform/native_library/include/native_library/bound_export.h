#pragma once
// BoundExport: one export of a ThreadLibrary, called like the export itself. A binding declares
// one per entry, typed by the export's own declaration:
//
//     BoundExport<decltype(&::getPageCount)> getPageCount{library_, "getPageCount"};
//
// The first call looks the symbol up (NativeLibraryError when it is missing, tried again on the
// next call); later calls reuse it.

#include "native_library/thread_library.h"

namespace iw {

template <typename Function>
class BoundExport;

template <typename Result, typename... Args>
class BoundExport<Result (*)(Args...)> {
public:
    BoundExport(ThreadLibrary& library, const char* name) : library_(library), symbol_(name) {}

    Result operator()(Args... args) { return symbol_.resolve(library_)(args...); }
    bool isResolved() const { return symbol_.isResolved(); }

private:
    ThreadLibrary& library_;
    LibrarySymbol<Result (*)(Args...)> symbol_;
};

}  // namespace iw
