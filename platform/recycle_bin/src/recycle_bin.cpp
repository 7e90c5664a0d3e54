#include "recycle_bin/recycle_bin.h"

#include <windows.h>
#include <shellapi.h>

namespace iw::recycle_bin {

static_assert(kRecycleFlags == (FOF_SILENT | FOF_NOCONFIRMATION | FOF_ALLOWUNDO | FOF_NOERRORUI));

int moveToRecycleBin(std::u16string_view path) {
    // An empty list would ask the shell to delete nothing and answer success.
    if (path.empty()) return ERROR_INVALID_PARAMETER;
    try {
        // The shell reads a list of paths, each ending in NUL, the list in a second NUL.
        std::u16string sources(path);
        sources.push_back(u'\0');
        SHFILEOPSTRUCTW operation{};
        operation.hwnd = nullptr;
        operation.wFunc = FO_DELETE;
        operation.pFrom = reinterpret_cast<const wchar_t*>(sources.c_str());
        operation.pTo = nullptr;
        operation.fFlags = static_cast<FILEOP_FLAGS>(kRecycleFlags);
        operation.fAnyOperationsAborted = FALSE;
        operation.hNameMappings = nullptr;
        operation.lpszProgressTitle = nullptr;
        return SHFileOperationW(&operation);
    } catch (...) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
}

}  // namespace iw::recycle_bin
