/*
 * Takes one engine from set-up to export. init creates the engine and package, createEditor adds
 * an editor, and exportText feeds the trails into a fresh part and returns its JIIX. A step that
 * fails in init or createPackage leaves its pointer null, and later steps test these pointers and
 * throw MissingSetUp.
 */
#include "script_common.h"

#include "log_text.h"
#include "read_whole_file.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <thread>
#include <vector>

namespace ink_export {
namespace {

// Once per process: setlocale races other threads' text conversions, and ".UTF-8" names no
// locale here.
void setUtf8LocaleOnce() {
    static std::once_flag once;
    std::call_once(once, [] { std::setlocale(LC_ALL, "C.UTF-8"); });
}

// The first index wins, so a count of 1 would give DOWN without UP; strokeEvents raises such a
// count to 2.
iink::PointerEventType eventTypeAt(int index, int count) {
    if (index == 0) return iink::PointerEventType::DOWN;
    return index == count - 1 ? iink::PointerEventType::UP : iink::PointerEventType::MOVE;
}

// DOWN, MOVE..., UP over the points; one point gives DOWN and UP at that point.
std::vector<iink::PointerEvent> strokeEvents(const TrailInfo& trail) {
    // Needs at least one point, which addTrails ensures.
    const int count = trail.eventCount == 1 ? 2 : trail.eventCount;
    std::vector<iink::PointerEvent> events(count);
    for (int i = 0; i < count; ++i) {
        // The index is clamped for the one-point case: with eventCount 1, i = 1 reads point 0
        // again.
        const auto& point = trail.events[std::min(i, trail.eventCount - 1)];
        events[i].eventType = eventTypeAt(i, count);
        events[i].x = float(point.x);
        events[i].y = float(point.y);
    }
    return events;
}

}  // namespace

// "/data/conf" gives "/data"; "/data/conf/" and "/data" come back unchanged.
std::string baseFolderOf(const std::string& configFolder) {
    static const std::string suffix = "/conf";
    if (configFolder.size() >= suffix.size() &&
        configFolder.compare(configFolder.size() - suffix.size(), suffix.size(), suffix) == 0)
        return configFolder.substr(0, configFolder.size() - suffix.size());
    return configFolder;
}

void ScriptCommon::init(const std::string& configFolder, const std::string& tempFolder,
                        const std::string& packagePath, const std::string& language) {
    setUtf8LocaleOnce();
    logText("ScriptCommon init");
    std::fputs("ScriptCommon init", stdout);
    std::fflush(stdout);
    // A second init on the same object keeps the engine and all settings of the first.
    if (engine) return;
    try {
        engine = iink::Engine::create();
    } catch (const std::exception& error) {
        logText(std::string("ScriptCommon create error: ") + error.what());
        // Returning instead of throwing keeps the object usable as an instance; its later steps
        // report "no engine".
        return;
    }
    if (!engine) {
        logText("ScriptCommon init failed");
        return;
    }
    baseFolder = baseFolderOf(configFolder);
    logText("ScriptCommon init confiDirStr: " + configFolder);
    logText("ScriptCommon init myscriptBaseDir: " + baseFolder);
    logText("ScriptCommon init setStringArray");
    auto& configuration = engine->getConfiguration();
    // The search path is the given folder itself, while the two JSON files are read from its base
    // folder.
    configuration.setStringArray("configuration-manager.search-path", {configFolder});
    configuration.setString("content-package.temp-folder", tempFolder);
    // Injected after the settings above, so the file can override them. An Error from inject is
    // not caught here and ends init.
    const std::string engineConf = readWholeFile(baseFolder + "/engine_conf.json");
    if (!engineConf.empty())
        configuration.inject(engineConf);
    else
        logText("ScriptCommon init engine_conf.json missing");
    lang = language;
    // Set after the injection, so the language argument wins over a "lang" in the file.
    configuration.setString("lang", lang);
    logText("ScriptCommon init createPackage");
    try {
        package = engine->openPackage(packagePath, iink::kOpenOptionCreate);
    } catch (const std::exception&) {
        // The package stays null, and createPackage can still supply one later.
        logText("ScriptCommon init createPackage exception:");
    }
    logText("ScriptCommon init end");
}

void ScriptCommon::requireEngine(const char* step) const {
    if (!engine) throw MissingSetUp(std::string(step) + ": no engine");
}

void ScriptCommon::createEditor(float scaleX, float scaleY) {
    logText("ScriptCommon createEditor");
    requireEngine("createEditor");
    editor = engine->createOffscreenEditor(scaleX, scaleY);
    const std::string partConf = readWholeFile(baseFolder + "/part_conf.json");
    if (!partConf.empty())
        editor->getConfiguration().inject(partConf);
    else
        logText("ScriptCommon createEditor part_conf.json missing");
    // Set last, so it wins over part_conf.json. The editor now has its own "lang", which hides
    // later changes to the engine's.
    if (!lang.empty()) editor->getConfiguration().setString("lang", lang);
}

void ScriptCommon::createPackage(const std::string& packagePath) {
    requireEngine("createPackage");
    try {
        // The part belongs to the old package and must go with it: if it were kept, the next
        // addTrails would ask the new package to remove a part it never made.
        if (part) {
            if (package) package->removePart(part);
            part.reset();
        }
        package.reset();
        package = engine->openPackage(packagePath, iink::kOpenOptionCreate);
    } catch (const std::exception&) {
        // The package stays null; the next export says so.
    }
}

void ScriptCommon::setLang(const std::string& language) {
    requireEngine("setLang");
    // Reaches the engine and later editors only. An editor that was given its own "lang" keeps it,
    // hence the need for a new createEditor.
    lang = language;
    engine->getConfiguration().setString("lang", lang);
}

std::string ScriptCommon::exportText(const GetTrailsList& trails) {
    requireEngine("exportTxt");
    if (!editor) throw MissingSetUp("exportTxt: no editor");
    if (!package) throw MissingSetUp("exportTxt: no package");
    engine->getConfiguration().setNumber("max-recognition-thread-count", std::thread::hardware_concurrency());
    addTrails(trails);
    // Recognition may still be running after the strokes are added; the export must see its
    // finished result.
    editor->waitForIdle();
    return editor->export_({}, iink::kJiixMimeType);
}

// Relies on exportText having checked editor and package.
void ScriptCommon::addTrails(const GetTrailsList& trails) {
    // The last export's part is still held; replacing it keeps its strokes out of this result.
    if (part) {
        package->removePart(part);
        // Cleared before createPart, so that if that throws, the next export does not remove the
        // same part twice.
        part.reset();
    }
    part = package->createPart("Raw Content");
    editor->setPart(part);
    // A null list adds no strokes, and the export then runs on an empty part.
    for (int i = 0; trails.items != nullptr && i < trails.count; ++i) {
        const TrailInfo& trail = trails.items[i];
        if (trail.eventCount <= 0 || trail.events == nullptr) continue;
        // With false, strokes stay ink and are not taken as editing gestures.
        editor->addStrokes(strokeEvents(trail), false);
    }
}

}  // namespace ink_export
