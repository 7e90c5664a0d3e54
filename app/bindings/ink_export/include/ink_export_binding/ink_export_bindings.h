#pragma once
// InkExportBindings: the calling thread's door to libink_export.so and the default engine of
// ink_export.h. Each thread has its own object, which opens the library from the native-library
// folder on its first call and looks each export up on the first call of its entry (a failed
// open or lookup throws NativeLibraryError naming the path or the symbol; the next call tries
// again). It holds the thread's one library instance, set up on the first myscriptInit and
// never freed, and the language that instance was last set up for.

#include "ink_export_binding/ink_export.h"
#include "ink_export/ink_export.h"
#include "native_library/bound_export.h"
#include "native_library/thread_library.h"

#include <QString>

#include <cstdint>

namespace iw::ink_export {

#define IW_INK_EXPORT(name) BoundExport<decltype(&::name)> name{library_, #name}

class InkExportBindings final : public InkExportEngine {
public:
    static constexpr const char* kLibraryName = "libink_export.so";

    InkExportBindings();
    InkExportBindings(const InkExportBindings&) = delete;
    InkExportBindings& operator=(const InkExportBindings&) = delete;

    // The first call makes the instance and its editor; a later call with another language
    // runs setLang, createPackage and createEditor; one with the same language does nothing.
    void myscriptInit(const QString& configFolder, const QString& tempFolder, const QString& packagePath,
                      const QString& language, double scaleX, double scaleY) override;
    // "" before the first myscriptInit, without an export call (the library is opened).
    QString exportTxt(const GetTrailsList& trails) override;

private:
    // The bound exports, in this order; exportFullTxt, freeMyScript and the two sums are never
    // bound, so the instance lives as long as its thread.
    struct Exports {
        explicit Exports(ThreadLibrary& library) : library_(library) {}
        ThreadLibrary& library_;
        IW_INK_EXPORT(myscriptInit);
        IW_INK_EXPORT(freeExportTxt);
        IW_INK_EXPORT(exportTxt);
        IW_INK_EXPORT(setLang);
        IW_INK_EXPORT(createPackage);
        IW_INK_EXPORT(createEditor);
    };

    ThreadLibrary library_;
    Exports exports_{library_};
    int64_t instance_ = 0;
    QString lastLanguage_;
};

#undef IW_INK_EXPORT

}  // namespace iw::ink_export
