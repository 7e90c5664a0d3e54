#pragma once
// The registrations of the note data layer of a window: the repositories and data sources as
// lazy singletons of its own registry, and the page cache in the application registry.

#include <lib_base/dependency_registry.h>

#include <pdf_engine_binding/pdf_engine.h>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace iw::note {

class NoteDataSource;

namespace injection {

// The data layer's registry, one per window.
DependencyRegistry& locator();

// What the registrations make their objects with; tests replace them.
struct Factories {
    std::function<std::shared_ptr<NoteDataSource>()> noteDataSource;
    std::function<MuPdfInst*()> pdfEngine;
    std::function<void()> beforePageCache;  // a seam; an error here is logged like any other
};
Factories standardFactories();

// Registers everything; an error is logged and swallowed, so this always completes.
QCoro::Task<> init(Factories factories = standardFactories());

}  // namespace injection
}  // namespace iw::note
