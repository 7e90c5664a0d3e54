// The stand-in engine: keeps configuration, packages, parts and editors as the calls make them
// and answers exports with its own recognition rule (recognition.h). It keeps no state outside
// the objects it hands out.

#include "configuration.h"
#include "journal.h"
#include "recognition.h"
#include "sdk/iink.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace iink {
namespace stand_in {
namespace {

void record(Journal* journal, std::string name, std::vector<std::string> arguments = {}) {
    if (journal) journal->record({std::move(name), std::move(arguments), {}});
}

// to_string gives six decimals, then trailing zeros and a bare point go: 0.0845 comes from
// "0.084500", and 10 from "10.000000". The point stops the trimming before it reaches the zeros of
// the whole part.
std::string number(float value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

class StandInPart final : public ContentPart {
public:
    explicit StandInPart(std::string type) : type_(std::move(type)) {}
    std::string type() const override { return type_; }
    // Filled by the editor and read at export. The ink lives in the part, so an editor given a new
    // part starts without strokes.
    std::vector<Stroke> strokes;

private:
    std::string type_;
};

class StandInPackage final : public ContentPackage {
public:
    explicit StandInPackage(Journal* journal) : journal_(journal) {}

    std::shared_ptr<ContentPart> createPart(const std::string& type) override {
        record(journal_, "createPart", {type});
        // The call is already journaled here, so a refused type still shows up in the record.
        if (type != "Raw Content") throw Error("unsupported part type " + type);
        parts_.push_back(std::make_shared<StandInPart>(type));
        return parts_.back();
    }

    void removePart(const std::shared_ptr<ContentPart>& part) override {
        record(journal_, "removePart");
        // Parts are matched by pointer identity. Erasing drops only the package's share; an editor
        // that still holds the part keeps it alive.
        const auto found = std::find(parts_.begin(), parts_.end(), part);
        if (found == parts_.end()) throw Error("the part is not in this package");
        parts_.erase(found);
    }

private:
    Journal* journal_;
    std::vector<std::shared_ptr<ContentPart>> parts_;
};

// Looks for a non-empty "<lang>.conf" in each folder in turn, so "en_US" needs en_US.conf in one
// of them.
bool hasResources(const std::vector<std::string>& searchPath, const std::string& lang) {
    std::error_code error;
    for (const auto& folder : searchPath) {
        // The error_code overload keeps a missing file from throwing, and a later success clears
        // the code, so one folder without the file does not spoil the next.
        const auto size = std::filesystem::file_size(std::filesystem::path(folder) / (lang + ".conf"), error);
        if (!error && size > 0) return true;
    }
    return false;
}

class StandInEditor final : public OffscreenEditor {
public:
    // The engine's configuration becomes the fallback and is shared, not copied: a key set on the
    // engine later is seen here too, unless the editor has its own value for it.
    StandInEditor(Journal* journal, std::shared_ptr<const StandInConfiguration> engineConfiguration, float scaleX,
                  float scaleY)
        : journal_(journal), configuration_(journal, "editor.", std::move(engineConfiguration)), scaleX_(scaleX),
          scaleY_(scaleY) {}

    Configuration& getConfiguration() override { return configuration_; }

    void setPart(const std::shared_ptr<ContentPart>& part) override {
        record(journal_, "setPart", {part ? part->type() : ""});
        // The cast gives null for a null or foreign part. The former part is let go before the
        // throw, so addStrokes and export_ then fail with "no part set".
        part_ = std::dynamic_pointer_cast<StandInPart>(part);
        if (!part_) throw Error("not a part of this engine");
    }

    std::vector<std::string> addStrokes(const std::vector<PointerEvent>& events, bool processGestures) override {
        if (journal_) journal_->record({"addStrokes", {processGestures ? "true" : "false"}, events});
        if (!part_) throw Error("no part set");
        part_->strokes.push_back(events);
        // Ids count within the part: the first stroke is "stroke-1", and a new part starts again
        // from there.
        return {"stroke-" + std::to_string(part_->strokes.size())};
    }

    // Strokes are stored within addStrokes itself, so there is no pending work to wait for.
    void waitForIdle() override { record(journal_, "waitForIdle"); }

    std::string export_(const std::vector<std::string>& itemIds, const std::string& mimeType) override {
        record(journal_, "export_", {std::to_string(itemIds.size()), mimeType});
        if (mimeType != kJiixMimeType) throw Error("unsupported export type " + mimeType);
        if (!part_) throw Error("no part set");
        // Both lookups fall back to the engine's configuration. Resources are checked only now, so
        // an unknown language passes when it is set and fails at export.
        const std::string lang = configuration_.string("lang").value_or("");
        if (!hasResources(configuration_.stringArray("configuration-manager.search-path"), lang))
            throw Error("no resources for " + lang);
        return recognisedJiix(part_->strokes, lang, scaleX_, scaleY_);
    }

private:
    Journal* journal_;
    StandInConfiguration configuration_;
    float scaleX_;
    float scaleY_;
    std::shared_ptr<StandInPart> part_;
};

class StandInEngine final : public Engine {
public:
    // Held by shared_ptr because editors keep it as their fallback and may outlive the engine.
    explicit StandInEngine(Journal* journal)
        : journal_(journal), configuration_(std::make_shared<StandInConfiguration>(journal, "")) {}

    Configuration& getConfiguration() override { return *configuration_; }

    std::shared_ptr<ContentPackage> openPackage(const std::string& path, int openOption) override {
        record(journal_, "openPackage", {path, std::to_string(openOption)});
        if (openOption != kOpenOptionCreate) throw Error("unsupported open option");
        // Creates the file or empties an existing one, which also proves the path writable. The
        // stream closes on return.
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        if (!file) throw Error("cannot create the package " + path);
        return std::make_shared<StandInPackage>(journal_);
    }

    std::shared_ptr<OffscreenEditor> createOffscreenEditor(float scaleX, float scaleY) override {
        record(journal_, "createOffscreenEditor", {number(scaleX), number(scaleY)});
        return std::make_shared<StandInEditor>(journal_, configuration_, scaleX, scaleY);
    }

private:
    Journal* journal_;
    std::shared_ptr<StandInConfiguration> configuration_;
};

}  // namespace
}  // namespace stand_in

std::shared_ptr<Engine> Engine::create() {
    // The journal is picked once, at creation, and passed on as a plain pointer. It must outlive
    // the engine and its objects, which keep recording after the scope has ended.
    stand_in::Journal* journal = stand_in::currentJournal();
    stand_in::record(journal, "Engine::create");
    return std::make_shared<stand_in::StandInEngine>(journal);
}

}  // namespace iink
