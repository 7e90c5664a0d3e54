// Structured text of a page and the text inside an area.

#include "engine_instance.h"
#include "shared_exports.h"

using namespace pdf_engine;
using epub_engine::core;

extern "C" {

fz_stext_page* getStextPage(EpubInst* inst, fz_page* page) { return shared::getStextPage(core(inst), page); }

void releaseStextPage(EpubInst*, fz_stext_page* stextPage) { shared::releaseStextPage(stextPage); }

char* getStringByStextPageRect(EpubInst* inst, fz_stext_page* stextPage, fz_rect area) {
    return shared::getStringByStextPageRect(core(inst), stextPage, area);
}

}  // extern "C"
