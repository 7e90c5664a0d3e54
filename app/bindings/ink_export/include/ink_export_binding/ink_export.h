#pragma once
// ink_export: the handwriting export engine that turns a page's strokes into a JIIX document.
// The engine lives in the thread that uses it: each thread gets its own, made at its first use
// by the installed factory. The default factory makes the thread's InkExportBindings over
// libink_export.so (ink_export_bindings.h); tests install a factory of fakes.

#include <notecore/notecore.h>

#include <QString>

#include <functional>
#include <memory>

namespace iw::ink_export {

class InkExportEngine {
public:
    virtual ~InkExportEngine() = default;
    // Starts the engine on its first call in the thread; later calls switch the language when
    // it differs. Errors of the engine reach the caller.
    virtual void myscriptInit(const QString& configFolder, const QString& tempFolder, const QString& packagePath,
                              const QString& language, double scaleX, double scaleY) = 0;
    // The strokes' recognition as JIIX text; "" before the engine was started.
    virtual QString exportTxt(const GetTrailsList& trails) = 0;
};

using EngineFactory = std::function<std::unique_ptr<InkExportEngine>()>;

// Replaces the factory for threads that have not made their engine yet; an empty factory
// brings back the library's bindings.
void setEngineFactory(EngineFactory factory);

// The calling thread's engine.
InkExportEngine& threadEngine();

void myscriptInit(const QString& configFolder, const QString& tempFolder, const QString& packagePath,
                  const QString& language, double scaleX, double scaleY);
QString exportTxt(const GetTrailsList& trails);

}  // namespace iw::ink_export
