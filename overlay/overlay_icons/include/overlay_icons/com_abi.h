#pragma once
// The COM shapes that the overlay extension and its callers (the file manager, the probe) share.
// Windows: mingw-w64's own COM and shell headers. Linux: our own small form of the same ABI, so
// that one source builds both: HRESULT values, GUIDs, and the interfaces IUnknown, IClassFactory
// and IShellIconOverlayIdentifier as classes of pure virtual methods, whose vtables list the
// methods in COM's slot order. Text is UTF-16 (WCHAR is char16_t here, wchar_t on Windows).

#ifdef _WIN32

#include <windows.h>
#include <shlobj.h>
#include <unknwn.h>

#else

#include <cstdint>
#include <cstring>

using HRESULT = std::int32_t;
using ULONG = std::uint32_t;
using DWORD = std::uint32_t;
using BOOL = std::int32_t;
using WCHAR = char16_t;
using LPCWSTR = const WCHAR*;
using LPWSTR = WCHAR*;

struct GUID {
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];
};
using IID = GUID;
using CLSID = GUID;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

inline bool IsEqualGUID(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111u);

inline constexpr DWORD ISIOI_ICONFILE = 0x1;
inline constexpr DWORD ISIOI_ICONINDEX = 0x2;

inline constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IShellIconOverlayIdentifier = {
    0x0C6C4200, 0xC589, 0x11D0, {0x99, 0x9A, 0x00, 0xC0, 0x4F, 0xD6, 0x55, 0xE1}};

// Slots 0-2 of every interface. Objects are ended by Release, never deleted through these.
struct IUnknown {
    virtual HRESULT QueryInterface(REFIID interfaceId, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};

struct IClassFactory : IUnknown {
    virtual HRESULT CreateInstance(IUnknown* outer, REFIID interfaceId, void** object) = 0;
    virtual HRESULT LockServer(BOOL lock) = 0;

protected:
    ~IClassFactory() = default;
};

struct IShellIconOverlayIdentifier : IUnknown {
    virtual HRESULT IsMemberOf(LPCWSTR path, DWORD attributes) = 0;
    virtual HRESULT GetOverlayInfo(LPWSTR iconFile, int capacity, int* index, DWORD* flags) = 0;
    virtual HRESULT GetPriority(int* priority) = 0;

protected:
    ~IShellIconOverlayIdentifier() = default;
};

#define STDMETHODCALLTYPE

#endif
