/*
 * Wires up the plugin's dependencies. The repositories and data sources are registered as
 * factories that look up what they need when they run, so the order of registration does not
 * matter. The sources a caller may want to replace come in through Factories, and init registers
 * everything, runs an optional hook and then puts the page cache in place.
 */
#include <plugin_note/injection.h>

#include <plugin_note/data/note_data_source.h>
#include <plugin_note/data/note_repository_impl.h>
#include <plugin_note/data/registered_sources.h>
#include <plugin_note/domain/caches/note_page_cache.h>

#include <lib_base/alog.h>

namespace iw::note::injection {
namespace {

template <class T>
using Made = std::shared_ptr<T>;

void registerLazySingletons(DependencyRegistry& registry, const Factories& factories) {
    // The registry is captured by reference and must outlive the factory; the one init passes is
    // the static in locator().
    registry.lazyPut<NoteRepository>([&registry]() -> Made<NoteRepository> {
        return std::make_shared<NoteRepositoryImpl>(registry.find<NoteDataSource>());
    });
    registry.lazyPut<WindowsRepository>([&registry]() -> Made<WindowsRepository> {
        return std::make_shared<WindowsRepositoryImpl>(registry.find<WindowsDataSource>());
    });
    registry.lazyPut<PdfRepository>([&registry]() -> Made<PdfRepository> {
        return std::make_shared<PdfRepositoryImp>(registry.find<PdfDataSource>());
    });
    registry.lazyPut<MyScriptRepository>([&registry]() -> Made<MyScriptRepository> {
        return std::make_shared<MyScriptRepositoryImpl>(registry.find<MyScriptDataSource>());
    });
    registry.lazyPut<NetRepository>([&registry]() -> Made<NetRepository> {
        // Looked up for its effect alone, as the repository takes no source.
        registry.find<NetDataSource>();
        return std::make_shared<NetRepositoryImpl>();
    });
    registry.lazyPut<DBRepository>([&registry]() -> Made<DBRepository> {
        return std::make_shared<DBRepositoryImpl>(registry.find<DBDatasource>());
    });
    registry.lazyPut<NoteDataSource>(factories.noteDataSource);
    registry.lazyPut<WindowsDataSource>([] { return std::make_shared<WindowsDataSource>(); });
    // The engine factory is copied into the closure and called when the source is made, not at
    // registration.
    registry.lazyPut<PdfDataSource>(
        [engine = factories.pdfEngine] { return std::make_shared<PdfDataSource>(engine()); });
    registry.lazyPut<MyScriptDataSource>([] { return std::make_shared<MyScriptDataSource>(); });
    registry.lazyPut<NetDataSource>([] { return std::make_shared<NetDataSource>(HttpManager::_getInstance().client()); });
    registry.lazyPut<DBDatasource>([] { return std::make_shared<DBDatasource>(std::make_shared<NoteDatabase>()); });
}

}  // namespace

DependencyRegistry& locator() {
    // Built on the first call, which avoids depending on the order in which globals are
    // initialised.
    static DependencyRegistry registry;
    return registry;
}

Factories standardFactories() {
    return {.noteDataSource = [] { return std::shared_ptr<NoteDataSource>(LibraryNoteDataSource::create()); },
            .pdfEngine = [] { return pdf_engine::newPdfInst(); },
            .beforePageCache = {}};
}

QCoro::Task<> init(Factories factories) {
    try {
        registerLazySingletons(locator(), factories);
        // Runs after the registrations, so the hook can already use them. If it throws, the page
        // cache is not put.
        if (factories.beforePageCache) factories.beforePageCache();
        DependencyRegistry::instance().put(std::make_shared<NotePageCache>());
    } catch (const std::exception& error) {
        // The error ends here: whoever awaits init sees it complete normally, and what was
        // registered before the throw stays registered.
        ALog(QString::fromUtf8("injection init failed: ") + QString::fromUtf8(error.what()));
    }
    co_return;
}

}  // namespace iw::note::injection
