// pdfCloneWithPages: a copy of a PDF holding only the listed pages, in the listed order. The
// engine's page-retaining clean writes the copy (links and outline entries into dropped pages
// go with them); the source is only read. The copy of an encrypted source is written decrypted:
// the clean renumbers the objects, and with the encryption kept the copy's streams stayed
// encrypted for their old numbers or lost their encryption dictionary, so they did not read.

#include "context_ledger.h"
#include "export_frame.h"
#include "pdf_engine/pdf_engine.h"
#include "pdf_page_access.h"
#include "sibling_write.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

using namespace pdf_engine;

namespace {

struct PageList {
    std::string range;         // the engine's page range: "3,1"
    int count = 0;             // pages listed
    int highest = 0;           // the highest page number listed
    std::vector<int> repeats;  // the positions that repeat an earlier page
};

// The list "3,1" as the engine's page range "3,1": 1-based numbers read the C way (atoi),
// empty pieces skipped; none for a null or empty list, a number below 1 or no number at all.
std::optional<PageList> parsedPageList(const char* pages) {
    if (!pages || !*pages) return std::nullopt;
    PageList parsed;
    std::string& list = parsed.range;
    int& count = parsed.count;
    std::vector<int> listed;
    const std::string text(pages);
    size_t start = 0;
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        start = comma == std::string::npos ? text.size() + 1 : comma + 1;
        if (piece.empty()) continue;
        const int number = std::atoi(piece.c_str());
        if (number < 1) return std::nullopt;
        if (std::find(listed.begin(), listed.end(), number) != listed.end()) parsed.repeats.push_back(count);
        listed.push_back(number);
        parsed.highest = std::max(parsed.highest, number);
        if (!list.empty()) list += ',';
        list += std::to_string(number);
        ++count;
    }
    if (count == 0) return std::nullopt;
    return parsed;
}

bool sameFile(const char* a, const char* b) {
    struct stat first {}, second {};
    return ::stat(a, &first) == 0 && ::stat(b, &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// Opens the source only to check it is a PDF the password (when given) opens, and counts its
// pages.
void checkSource(fz_context* ctx, const char* srcPath, const char* password, fz_document*& source, int& pages) {
    fz_register_document_handlers(ctx);
    source = fz_open_document(ctx, srcPath);
    pdf_document* pdf = pdf_document_from_fz_document(ctx, source);
    if (!pdf) fz_throw(ctx, FZ_ERROR_GENERIC, "document is not pdf");
    if (password && *password && pdf_needs_password(ctx, pdf) && !pdf_authenticate_password(ctx, pdf, password))
        fz_throw(ctx, FZ_ERROR_GENERIC, "invalid pdf password");
    pages = pdf_count_pages(ctx, pdf);
}

struct CloneJob {
    const char* srcPath;
    const char* password;
    const char* pageList;
    const std::vector<int>* repeats;
};

// The clean lists a page that is asked for twice as one page object twice, which a page tree
// must not hold: each repeat becomes a page object of its own (sharing contents and resources).
// The clean writes one flat page list, so a position of the list is an index of its kids. Runs
// in an engine try of the caller; holds nothing with a destructor.
void separateRepeats(fz_context* ctx, const char* path, const std::vector<int>& repeats) {
    char separated[4096];
    if (std::snprintf(separated, sizeof separated, "%s.repeats", path) >= static_cast<int>(sizeof separated))
        fz_throw(ctx, FZ_ERROR_GENERIC, "path too long");
    pdf_document* doc = pdf_open_document(ctx, path);
    pdf_obj* copy = nullptr;
    fz_try(ctx) {
        pdf_obj* kids = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/Pages/Kids");
        for (const int position : repeats) {
            copy = pdf_add_object_drop(ctx, doc, pdf_copy_dict(ctx, pdf_array_get(ctx, kids, position)));
            pdf_array_put(ctx, kids, position, copy);
            pdf_drop_obj(ctx, copy);
            copy = nullptr;
        }
        pdf_write_options options = pdf_default_write_options;
        options.do_compress = 1;
        options.do_garbage = 1;
        pdf_save_document(ctx, doc, separated, &options);
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, copy);
        pdf_drop_document(ctx, doc);
    }
    fz_catch(ctx) {
        std::remove(separated);
        fz_rethrow(ctx);
    }
    if (std::rename(separated, path) != 0) fz_throw(ctx, FZ_ERROR_GENERIC, "cannot separate repeated pages");
}

void writeClone(fz_context* ctx, const char* siblingPath, void* data) {
    auto* job = static_cast<CloneJob*>(data);
    pdf_write_options options = pdf_default_write_options;
    options.do_compress = 1;
    options.do_compress_images = 1;
    options.do_compress_fonts = 1;
    options.do_garbage = 2;
    options.do_encrypt = PDF_ENCRYPT_NONE;
    char* retain[] = {const_cast<char*>(job->pageList)};
    pdf_clean_file(ctx, const_cast<char*>(job->srcPath), const_cast<char*>(siblingPath),
                   const_cast<char*>(job->password && *job->password ? job->password : nullptr), &options, 1, retain);
    if (!fz_file_exists(ctx, siblingPath)) fz_throw(ctx, FZ_ERROR_GENERIC, "pdf clone output missing");
    if (!job->repeats->empty()) separateRepeats(ctx, siblingPath, *job->repeats);
}

int cloneWithContext(fz_context* ctx, const char* dstPath, const char* srcPath, const PageList& list,
                     const char* password) {
    EngineCall call(ctx);
    fz_document* source = nullptr;
    int sourcePages = 0;
    const bool checked = call.attempt([&] { checkSource(ctx, srcPath, password, source, sourcePages); });
    dropWith(ctx, source, fz_drop_document);
    if (!checked) {
        errorLine("pdfCloneWithPages failed: %s\n", call.message());
        return 1;
    }
    // A page past the end makes the list unusable (the clean would write the last page instead).
    if (list.highest > sourcePages) return 1;
    CloneJob job{srcPath, password, list.range.c_str(), &list.repeats};
    std::string reason;
    switch (writeThroughSibling(ctx, dstPath, list.count, writeClone, &job, reason)) {
    case WriteOutcome::Written:
        return 0;
    case WriteOutcome::NotCreated:
        reason = "cannot create the output file";
        break;
    case WriteOutcome::Failed:
        break;
    }
    errorLine("pdfCloneWithPages failed: %s\n", reason.c_str());
    return 1;
}

}  // namespace

extern "C" {

int pdfCloneWithPages(const char* dstPath, const char* srcPath, const char* pages, const char* password) {
    return shielded("pdfCloneWithPages", 1, [&] {
        debugLine("pdfCloneWithPages dstPath:%s,srcPath:%s,pages:%s", dstPath ? dstPath : "(null)",
                  srcPath ? srcPath : "(null)", pages ? pages : "(null)");
        const std::optional<PageList> pageList = parsedPageList(pages);
        if (!pageList) return 1;
        if (!present("pdfCloneWithPages", dstPath, "destination") || !present("pdfCloneWithPages", srcPath, "source"))
            return 1;
        // Writing over the file being read would destroy it half-way.
        if (sameFile(dstPath, srcPath)) {
            errorLine("pdfCloneWithPages failed: destination is the source file\n");
            return 1;
        }
        fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_UNLIMITED);
        if (!ctx) {
            errorLine("cannot initialise context\n");
            return 1;
        }
        adoptContext(ctx);
        routeEngineMessages(ctx);
        const int result = cloneWithContext(ctx, dstPath, srcPath, *pageList, password);
        retireContext(ctx);
        return result;
    });
}

}  // extern "C"
