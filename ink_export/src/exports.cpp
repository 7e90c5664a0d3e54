// The C exports: each catches everything its steps throw, writes it and gives its empty result.

#include "ink_export/ink_export.h"

#include "log_text.h"
#include "script_common.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

namespace {

using ink_export::ScriptCommon;

// The handle is the object's address, so it must come from newInstance and not have been freed
// yet; only 0 can be recognised as no instance.
ScriptCommon* instanceOf(int64_t handle) { return reinterpret_cast<ScriptCommon*>(handle); }

// Null becomes "", since building a std::string from a null pointer is undefined.
std::string textOf(const char* text) { return text ? text : ""; }

// Uses malloc because freeExportTxt releases with free; the extra byte carries the terminator.
char* copyToHeap(const std::string& text) {
    auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// Runs one export's steps on a live instance; a throw is written as "<export> error: <what>".
template <typename Steps>
bool guarded(const char* name, int64_t handle, Steps&& steps) noexcept {
    try {
        ScriptCommon* instance = instanceOf(handle);
        // Thrown rather than returned, so that a zero handle is logged like other failures, as
        // "createEditor error: no instance".
        if (!instance) throw ink_export::MissingSetUp("no instance");
        steps(*instance);
        return true;
    } catch (const std::exception& error) {
        ink_export::logText(std::string(name) + " error: " + error.what());
    } catch (...) {
        ink_export::logText(std::string(name) + " error");
    }
    return false;
}

// text is assigned only after exportText has returned, so a failed export leaves it empty and the
// caller gets an allocated "".
char* exportWith(const char* name, int64_t handle, const GetTrailsList& trails) noexcept {
    std::string text;
    guarded(name, handle, [&](ScriptCommon& instance) { text = instance.exportText(trails); });
    try {
        return copyToHeap(text);
    } catch (...) {
        return nullptr;
    }
}

int64_t newInstance(const char* configFolder, const char* tempFolder, const char* packagePath,
                    const char* lang) noexcept {
    try {
        // The unique_ptr frees the object if init throws; release then hands ownership to the
        // caller until freeMyScript.
        auto instance = std::make_unique<ScriptCommon>();
        instance->init(textOf(configFolder), textOf(tempFolder), textOf(packagePath), textOf(lang));
        return reinterpret_cast<int64_t>(instance.release());
    } catch (const std::exception& error) {
        ink_export::logText(std::string("myscriptInit error: ") + error.what());
    } catch (...) {
        ink_export::logText("myscriptInit error");
    }
    // Reached only when something was thrown. Failures that init logs itself, such as an engine
    // that could not be created, still give a non-zero handle.
    return 0;
}

}  // namespace

extern "C" {

// The two scale arguments are ignored; the scale in use is the one given to createEditor.
int64_t myscriptInit(const char* configFolder, const char* tempFolder, const char* packagePath, const char* lang,
                     float, float) {
    ink_export::logText("myscriptInit");
    return newInstance(configFolder, tempFolder, packagePath, lang);
}

void createEditor(float scaleX, float scaleY, int64_t instance) {
    guarded("createEditor", instance, [&](ScriptCommon& common) { common.createEditor(scaleX, scaleY); });
}

void createPackage(const char* packagePath, int64_t instance) {
    guarded("createPackage", instance, [&](ScriptCommon& common) { common.createPackage(textOf(packagePath)); });
}

void setLang(const char* lang, int64_t instance) {
    guarded("setLang", instance, [&](ScriptCommon& common) { common.setLang(textOf(lang)); });
}

char* exportTxt(GetTrailsList trails, int64_t instance) { return exportWith("exportTxt", instance, trails); }

char* exportFullTxt(const char* configFolder, const char* tempFolder, const char* packagePath, const char* lang,
                    GetTrailsList trails) {
    ink_export::logText("exportFullTxt");
    const int64_t instance = newInstance(configFolder, tempFolder, packagePath, lang);
    // No check for a zero instance is needed: the editor step and the export each log it, the
    // export gives "", and freeMyScript accepts 0.
    createEditor(0.0845f, 0.0845f, instance);
    char* text = exportWith("exportFullTxt", instance, trails);
    // The text is a copy of its own, so it outlives the instance.
    freeMyScript(instance);
    return text;
}

void freeExportTxt(char* text) { std::free(text); }

// Deleting null does nothing, so 0 is accepted.
void freeMyScript(int64_t instance) { delete instanceOf(instance); }

intptr_t sum(intptr_t a, intptr_t b) { return a + b; }

intptr_t sum_long_running(intptr_t a, intptr_t b) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5000));
    return a + b;
}

}  // extern "C"
