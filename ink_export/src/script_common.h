#pragma once
// One caller's recognition set-up: the engine configured from a handwriting-resource folder,
// an offscreen editor, a content package and the "Raw Content" part of the last export.

#include "sdk/iink.h"

#include "notecore/notecore.h"

#include <memory>
#include <string>

namespace ink_export {

// A step called on an instance that lacks what it needs.
class MissingSetUp : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ScriptCommon {
    // Declared so that destruction releases baseFolder, lang, part, package, editor, engine.
    std::shared_ptr<iink::Engine> engine;
    std::shared_ptr<iink::OffscreenEditor> editor;
    std::shared_ptr<iink::ContentPackage> package;
    std::shared_ptr<iink::ContentPart> part;
    std::string lang;
    std::string baseFolder;

    // Failures are written and leave what was made before them.
    void init(const std::string& configFolder, const std::string& tempFolder, const std::string& packagePath,
              const std::string& language);
    // The steps below throw MissingSetUp or the engine's errors.
    void createEditor(float scaleX, float scaleY);
    // Engine errors are swallowed; the package stays null after a failed open.
    void createPackage(const std::string& packagePath);
    void setLang(const std::string& language);
    std::string exportText(const GetTrailsList& trails);

private:
    void addTrails(const GetTrailsList& trails);
    void requireEngine(const char* step) const;
};

// The folder that holds engine_conf.json and part_conf.json: configFolder less a final "/conf".
std::string baseFolderOf(const std::string& configFolder);

}  // namespace ink_export
