#pragma once
// The note viewer's data layer over the note library built beside the tests, registered while
// this lives: its repositories, data sources and page cache, the library thread and the note
// package's globals are dropped again at the end.

#include "native_library/thread_library.h"
#include "plugin_note/common/global.h"
#include "plugin_note/common/isolate_utils.h"
#include "plugin_note/data/note_data_source.h"
#include "plugin_note/data/registered_sources.h"
#include "plugin_note/domain/caches/note_page_cache.h"
#include "plugin_note/domain/repositories.h"
#include "plugin_note/injection.h"
#include "test_support/run_task.h"

namespace iw::test {

class NoteDataLayer {
public:
    NoteDataLayer() {
        setNativeLibraryFolder(QStringLiteral(IW_BIN_DIR));
        runTask(note::injection::init());
    }
    ~NoteDataLayer() {
        auto& notes = note::injection::locator();
        notes.remove<note::NoteRepository>();
        notes.remove<note::NoteDataSource>();
        notes.remove<note::DBRepository>();
        notes.remove<note::DBDatasource>();
        DependencyRegistry::instance().remove<note::NotePageCache>();
        note::IsolateInstance::reset();
        note::Global::reset();
        setNativeLibraryFolder({});
    }
    NoteDataLayer(const NoteDataLayer&) = delete;
    NoteDataLayer& operator=(const NoteDataLayer&) = delete;
};

}  // namespace iw::test
