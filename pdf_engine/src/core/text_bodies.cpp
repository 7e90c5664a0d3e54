// Structured-text pages and the text inside an area, as both engines hand them out.

#include "engine_text.h"
#include "export_frame.h"
#include "handed_out.h"
#include "shared_exports.h"

namespace pdf_engine::shared {

// The result is null when an argument is missing or the extraction raised. A page that was made is
// registered together with its drop function, and is to be given back through releaseStextPage.
fz_stext_page* getStextPage(MuPdfInst* inst, fz_page* page) {
    return shielded("getStextPage", static_cast<fz_stext_page*>(nullptr), [&]() -> fz_stext_page* {
        debugLine("getStextPage \n");
        if (!present("getStextPage", inst, page, "page")) return nullptr;
        // The raw page is carried out of the engine call first and handed out afterwards, so only
        // an extraction that succeeded is registered.
        fz_stext_page* text = onDocument("getStextPage", inst, static_cast<fz_stext_page*>(nullptr), kTearDown,
                                         [&](fz_context* ctx, fz_document*) {
                                             fz_stext_options options{};
                                             // A null option string asks for no extraction
                                             // options.
                                             fz_parse_stext_options(ctx, &options, nullptr);
                                             return fz_new_stext_page_from_page(ctx, page, &options);
                                         });
        return text ? handOut(inst->context, text, fz_drop_stext_page) : nullptr;
    });
}

// Names the same drop function that getStextPage registered; the two must stay in step. No
// instance is needed here.
void releaseStextPage(fz_stext_page* stextPage) { releaseHandedOut("releaseStextPage", stextPage, fz_drop_stext_page); }

// Picks the text out of an already extracted page, so one structured-text page can serve many
// areas without being parsed again. The area is in the coordinates of that page, not in rendered
// pixels.
char* getStringByStextPageRect(MuPdfInst* inst, fz_stext_page* stextPage, fz_rect area) {
    return shielded("getStringByStextPageRect", static_cast<char*>(nullptr), [&]() -> char* {
        debugLine("getStringByStextPageRect \n");
        if (!present("getStringByStextPageRect", inst, stextPage, "structured text")) return nullptr;
        return onDocument("getStringByStextPageRect", inst, static_cast<char*>(nullptr), kTearDown,
                          [&](fz_context* ctx, fz_document*) {
                              // The final 0 is MuPDF's crlf flag: lines are parted by "\n" instead
                              // of "\r\n".
                              return heapCopyOfEngineText(ctx, fz_copy_rectangle(ctx, stextPage, area, 0));
                          });
    });
}

}  // namespace pdf_engine::shared
