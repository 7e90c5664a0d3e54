#pragma once
// The frame of every export. Engine calls run in C-style adapters under fz_try/fz_catch
// (EngineCall::attempt); MuPDF raises by longjmp, so an adapter holds no C++ object with a
// destructor and leaves cleanup to the caller of attempt. Around that, the export checks its
// instance (DocumentCall), prints its error line, tears the instance down where it must and
// returns its failure value; shielded() keeps any C++ exception inside the library:
//
//     return shielded("getPageCount", -1, [&] {
//         return onDocument("getPageCount", inst, -1, {"cannot count number of pages: %s\n", Teardown::Yes},
//                           [&](fz_context* ctx, fz_document* doc) { return fz_count_pages(ctx, doc); });
//     });

#include "engine_output.h"
#include "pdf_engine/mupdf_inst.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <type_traits>

namespace pdf_engine {

// Runs an adapter under an engine try and keeps the message of a failure.
class EngineCall {
public:
    explicit EngineCall(fz_context* ctx) : ctx_(ctx) {}

    fz_context* ctx() const { return ctx_; }
    // The engine's (or a C++ exception's) message of the last failed attempt.
    const char* message() const { return message_; }

    // True when the adapter ran through; false after an engine error or a C++ exception.
    template <typename Adapter>
    bool attempt(Adapter&& adapter) noexcept {
        message_[0] = '\0';
        volatile bool thrown = false;
        fz_try(ctx_) {
            try {
                adapter();
            } catch (const std::exception& error) {
                keep(error.what());
                thrown = true;
            } catch (...) {
                keep("unknown exception");
                thrown = true;
            }
        }
        fz_catch(ctx_) {
            keep(fz_caught_message(ctx_));
            return false;
        }
        return !thrown;
    }

private:
    void keep(const char* message) noexcept {
        std::snprintf(message_, sizeof message_, "%s", message ? message : "");
    }

    fz_context* ctx_;
    char message_[256];
};

enum class Teardown { No, Yes };

// An export's answer to an engine error: its error line (a format whose one "%s" is the
// message; null for none) and whether the instance is emptied.
struct OnEngineError {
    const char* format;
    Teardown teardown;
};

// The plain "error: <message>" answers: one keeps the instance open, one empties it.
inline constexpr OnEngineError kKeepOpen{"error: %s\n", Teardown::No};
inline constexpr OnEngineError kTearDown{"error: %s\n", Teardown::Yes};

bool isOpen(const MuPdfInst* inst);
// Drops the instance's outline, text buffer, kept render and document, retires its context and
// empties it.
void tearDown(MuPdfInst* inst);
// "<export>: no open document".
void reportNoDocument(const char* name);
// False after "<export>: no <what>" for a null argument the engine would dereference.
bool present(const char* name, const void* argument, const char* what);
// The same for an argument of an export that takes an instance, which is checked first: an
// Empty instance answers "<export>: no open document" whatever the other arguments are.
bool present(const char* name, const MuPdfInst* inst, const void* argument, const char* what);

// An export's engine work on an Open instance.
class DocumentCall {
public:
    explicit DocumentCall(MuPdfInst* inst) : inst_(inst), engine_(inst->context) {}

    fz_context* ctx() const { return inst_->context; }
    fz_document* doc() const { return inst_->document; }
    MuPdfInst* inst() const { return inst_; }

    // The adapter gets (ctx, doc).
    template <typename Adapter>
    bool attempt(Adapter&& adapter) noexcept {
        fz_context* context = ctx();
        fz_document* document = doc();
        return engine_.attempt([&] { adapter(context, document); });
    }
    const char* message() const { return engine_.message(); }

    // Prints the error line with the message and tears down when the answer says so.
    void fail(const OnEngineError& onError) {
        if (onError.format) errorLine(onError.format, message());
        if (onError.teardown == Teardown::Yes) tearDown(inst_);
    }

private:
    MuPdfInst* inst_;
    EngineCall engine_;
};

// The DocumentCall of an Open instance, or none after "<export>: no open document".
std::optional<DocumentCall> openDocument(const char* name, MuPdfInst* inst);

// The body's result, or failure when it throws (after "<export>: <what>" on standard error).
template <typename Result, typename Body>
Result shielded(const char* name, Result failure, Body&& body) noexcept {
    try {
        return body();
    } catch (const std::exception& error) {
        errorLine("%s: %s\n", name, error.what());
    } catch (...) {
        errorLine("%s: unknown exception\n", name);
    }
    return failure;
}

template <typename Body>
void shielded(const char* name, Body&& body) noexcept {
    try {
        body();
    } catch (const std::exception& error) {
        errorLine("%s: %s\n", name, error.what());
    } catch (...) {
        errorLine("%s: unknown exception\n", name);
    }
}

// One adapter on an Open instance: its result, or failure after the export's answer to an
// engine error (and failure without one on an Empty instance).
template <typename Result, typename Adapter>
Result onDocument(const char* name, MuPdfInst* inst, Result failure, OnEngineError onError, Adapter&& adapter) {
    auto call = openDocument(name, inst);
    if (!call) return failure;
    Result result = failure;
    if (call->attempt([&](fz_context* ctx, fz_document* doc) { result = adapter(ctx, doc); })) return result;
    call->fail(onError);
    return failure;
}

template <typename Adapter>
void onDocument(const char* name, MuPdfInst* inst, OnEngineError onError, Adapter&& adapter) {
    auto call = openDocument(name, inst);
    if (!call) return;
    if (!call->attempt(adapter)) call->fail(onError);
}

// Drops what an adapter made, outside any engine try (the drops do not raise).
template <typename Object>
void dropWith(fz_context* ctx, Object* object, void (*drop)(fz_context*, Object*)) {
    if (object) drop(ctx, object);
}

}  // namespace pdf_engine
