/*
 * Drives the library through one instance handle per thread and keeps that handle's language in
 * step with the caller's. myscriptInit either makes the instance or, on a change of language, sets
 * up the existing one again; exportTxt then uses whatever instance is there. Texts from the
 * library are copied into a QString and given back at once.
 */
#include "ink_export_binding/ink_export_bindings.h"

#include "lib_base/console.h"

#include <mutex>
#include <vector>

namespace iw::ink_export {
namespace {

// A thread's instance is never freed, and it outlives its thread's bindings: the list keeps it
// reachable for the rest of the process (so leak checks see a kept object, not a lost one).
void keepForProcess(int64_t instance) {
    static std::mutex mutex;
    // Held by a pointer that is never deleted, so no destructor empties the list at process exit.
    static auto* kept = new std::vector<int64_t>;
    const std::lock_guard lock(mutex);
    kept->push_back(instance);
}

}  // namespace

InkExportBindings::InkExportBindings() : library_(QString::fromLatin1(kLibraryName)) {}

void InkExportBindings::myscriptInit(const QString& configFolder, const QString& tempFolder,
                                     const QString& packagePath, const QString& language, double scaleX,
                                     double scaleY) {
    printToStdout("ffi exportTxt myscriptInit lang:" + language + ", _lang:" + lastLanguage_);
    printToStdout("ffi exportTxt myscriptInit scaleX:" + QString::number(scaleX) +
                  ", scaleY:" + QString::number(scaleY));
    printToStdout("ffi exportTxt myscriptInit confiDir:" + configFolder + " tmpDir:" + tempFolder +
                  " packagePath:" + packagePath);
    const float x = float(scaleX);
    const float y = float(scaleY);
    if (instance_ == 0) {
        // The UTF-8 buffers are temporaries that last until the end of this statement, so the
        // pointers hold for this call only. If binding the export throws, instance_ stays 0 and
        // the next call starts afresh.
        const int64_t instance =
            exports_.myscriptInit(configFolder.toUtf8().constData(), tempFolder.toUtf8().constData(),
                                  packagePath.toUtf8().constData(), language.toUtf8().constData(), x, y);
        instance_ = instance;
        keepForProcess(instance_);
        lastLanguage_ = language;
        exports_.createEditor(x, y, instance_);
        return;
    }
    // Only the language is compared: a new package path or scale has no effect until the language
    // changes too.
    if (language == lastLanguage_) return;
    lastLanguage_ = language;
    printToStdout("myscriptInit change lang:" + language);
    exports_.setLang(language.toUtf8().constData(), instance_);
    exports_.createPackage(packagePath.toUtf8().constData(), instance_);
    exports_.createEditor(x, y, instance_);
}

QString InkExportBindings::exportTxt(const GetTrailsList& trails) {
    // Opened ahead of the instance check, so a library that cannot be opened throws instead of
    // passing for an empty result.
    library_.open();
    if (instance_ == 0) return {};
    char* text = exports_.exportTxt(trails, instance_);
    // fromUtf8 copies the bytes, which is why the text can be released on the next line; a null
    // text reads as "".
    const QString result = QString::fromUtf8(text ? text : "");
    exports_.freeExportTxt(text);
    return result;
}

}  // namespace iw::ink_export
