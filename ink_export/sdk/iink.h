#pragma once
// The handwriting recognition engine as the library drives it: the engine and its
// configuration, content packages and parts, and an offscreen editor that takes pointer events
// and exports its content. Every call may throw Error. The engine behind these declarations is
// linked in from one folder of its own; nothing else of the library depends on which one.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace iink {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class PointerEventType { DOWN, MOVE, UP };
enum class PointerType { PEN };

struct PointerEvent {
    PointerEventType eventType = PointerEventType::DOWN;
    float x = 0;
    float y = 0;
    int64_t t = -1;
    float f = 0;
    float tilt = -1.0f;
    float orientation = -10.0f;
    PointerType pointerType = PointerType::PEN;
    int pointerId = -1;
};

class Configuration {
public:
    virtual ~Configuration() = default;
    virtual void setStringArray(const std::string& key, const std::vector<std::string>& values) = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;
    virtual void setNumber(const std::string& key, double value) = 0;
    // Sets every parameter of a JSON object.
    virtual void inject(const std::string& json) = 0;
};

class ContentPart {
public:
    virtual ~ContentPart() = default;
    virtual std::string type() const = 0;
};

class ContentPackage {
public:
    virtual ~ContentPackage() = default;
    virtual std::shared_ptr<ContentPart> createPart(const std::string& type) = 0;
    virtual void removePart(const std::shared_ptr<ContentPart>& part) = 0;
};

class OffscreenEditor {
public:
    virtual ~OffscreenEditor() = default;
    virtual Configuration& getConfiguration() = 0;
    virtual void setPart(const std::shared_ptr<ContentPart>& part) = 0;
    // The ids of the strokes made.
    virtual std::vector<std::string> addStrokes(const std::vector<PointerEvent>& events, bool processGestures) = 0;
    virtual void waitForIdle() = 0;
    // The content of the given items (all of it for none) in a MIME type.
    virtual std::string export_(const std::vector<std::string>& itemIds, const std::string& mimeType) = 0;
};

// Open options of a package.
constexpr int kOpenOptionCreate = 2;

class Engine {
public:
    virtual ~Engine() = default;
    static std::shared_ptr<Engine> create();
    virtual Configuration& getConfiguration() = 0;
    virtual std::shared_ptr<ContentPackage> openPackage(const std::string& path, int openOption) = 0;
    virtual std::shared_ptr<OffscreenEditor> createOffscreenEditor(float scaleX, float scaleY) = 0;
};

inline constexpr const char* kJiixMimeType = "application/vnd.myscript.jiix";

}  // namespace iink
