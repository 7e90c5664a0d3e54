// Saving a document through its sibling file, as both engines save.

#include "export_frame.h"
#include "pdf_page_access.h"
#include "shared_exports.h"
#include "sibling_write.h"

#include <string>

namespace pdf_engine::shared {
namespace {

struct SaveJob {
    pdf_document* document;
};

void writeDocument(fz_context* ctx, const char* siblingPath, void* data) {
    pdf_write_options options;
    pdf_parse_write_options(ctx, &options, "compress");
    pdf_save_document(ctx, static_cast<SaveJob*>(data)->document, siblingPath, &options);
}

}  // namespace

int save(MuPdfInst* inst, const char* path) {
    return shielded("save", 1, [&] {
        if (!present("save", inst, path, "path")) return 1;
        auto call = openDocument("save", inst);
        if (!call) return 1;
        SaveJob job{nullptr};
        int pages = 0;
        if (!call->attempt([&](fz_context* ctx, fz_document* doc) {
                job.document = requirePdfDocument(ctx, doc);
                pages = pdf_count_pages(ctx, job.document);
            })) {
            call->fail(kKeepOpen);
            return 1;
        }
        // A failed write reads only as its status: the caller reports it.
        std::string reason;
        return writeThroughSibling(call->ctx(), path, pages, writeDocument, &job, reason) == WriteOutcome::Written ? 0 : 1;
    });
}

}  // namespace pdf_engine::shared
