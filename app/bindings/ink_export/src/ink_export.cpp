/*
 * Routes the free functions to an engine owned by the calling thread, built on first use. The
 * factory is the one thing threads share here, and a mutex guards it; the engine calls themselves
 * take no lock.
 */
#include "ink_export_binding/ink_export.h"

#include "ink_export_binding/ink_export_bindings.h"

#include <mutex>

namespace iw::ink_export {
namespace {

std::mutex factoryMutex;
EngineFactory& installedFactory() {
    static EngineFactory factory;
    return factory;
}

std::unique_ptr<InkExportEngine> makeEngine() {
    EngineFactory factory;
    {
        // Copied under the lock but called outside it, so a factory may itself call
        // setEngineFactory without a deadlock.
        const std::lock_guard lock(factoryMutex);
        factory = installedFactory();
    }
    if (factory) return factory();
    return std::make_unique<InkExportBindings>();
}

}  // namespace

void setEngineFactory(EngineFactory factory) {
    const std::lock_guard lock(factoryMutex);
    installedFactory() = std::move(factory);
}

InkExportEngine& threadEngine() {
    // If making the engine throws, the variable stays uninitialised and the thread's next call
    // tries again.
    thread_local const std::unique_ptr<InkExportEngine> engine = makeEngine();
    return *engine;
}

void myscriptInit(const QString& configFolder, const QString& tempFolder, const QString& packagePath,
                  const QString& language, double scaleX, double scaleY) {
    threadEngine().myscriptInit(configFolder, tempFolder, packagePath, language, scaleX, scaleY);
}

QString exportTxt(const GetTrailsList& trails) { return threadEngine().exportTxt(trails); }

}  // namespace iw::ink_export
