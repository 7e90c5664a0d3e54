/*
 * Gives each thread its own bindings: current() creates them on first use and opens the library
 * before returning them, and context() throws while no context is set.
 */
#include "note_ffi/note_ffi_bindings.h"

#include "note_ffi/note_errors.h"

namespace iw {

NoteFFIBindings::NoteFFIBindings()
    : library_(QString::fromLatin1(kLibraryFileName), [this](ThreadLibrary&) {
          initLocale();  // every thread's first use sets the UTF-8 locale
      }) {}

NoteFFIBindings& NoteFFIBindings::current() {
    thread_local NoteFFIBindings bindings;
    bindings.library_.open();
    return bindings;
}

std::int64_t NoteFFIBindings::context() const {
    if (!context_) throw NoteContextUnsetError();
    return *context_;
}

}  // namespace iw
