/*
 * Re-saves a PDF with AES-128 encryption through MuPDF. The outer function owns the context and
 * the strings, the inner one does the work under fz_try and reports back by a flag and a message
 * buffer, and only then is a C++ exception thrown.
 */
#include "pdf_fixture/pdf_builder.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cstdio>
#include <stdexcept>

namespace iw::test {
namespace {

// MuPDF's own writer under an engine try; no C++ object lives in this frame. The message of a
// failure is copied into error.
bool saveEncrypted(fz_context* ctx, const char* source, const char* target, const char* user, const char* owner,
                   char (&error)[256]) {
    // Both are changed inside fz_try and read after a possible longjmp; without volatile their
    // values could be lost.
    pdf_document* volatile doc = nullptr;
    volatile bool saved = false;
    fz_try(ctx) {
        doc = pdf_open_document(ctx, source);
        pdf_write_options options = pdf_default_write_options;
        options.do_encrypt = PDF_ENCRYPT_AES_128;
        options.permissions = -1;
        std::snprintf(options.upwd_utf8, sizeof options.upwd_utf8, "%s", user);
        std::snprintf(options.opwd_utf8, sizeof options.opwd_utf8, "%s", owner);
        pdf_save_document(ctx, doc, target, &options);
        // Reached only when opening and saving both succeeded, since a MuPDF error jumps past it.
        saved = true;
    }
    fz_always(ctx) { pdf_drop_document(ctx, doc); }
    fz_catch(ctx) { std::snprintf(error, sizeof error, "%s", fz_caught_message(ctx)); }
    return saved;
}

}  // namespace

void writeEncryptedPdf(const std::string& source, const std::string& target, const std::string& userPassword) {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_UNLIMITED);
    if (!ctx) throw std::runtime_error("writeEncryptedPdf: no MuPDF context");
    char error[256] = {};
    const std::string owner = "owner-" + userPassword;
    const bool saved = saveEncrypted(ctx, source.c_str(), target.c_str(), userPassword.c_str(), owner.c_str(), error);
    // Dropped before the throw, so failure does not leak it; the message is already in error.
    fz_drop_context(ctx);
    if (!saved) throw std::runtime_error(std::string("writeEncryptedPdf: ") + error);
}

}  // namespace iw::test
