/*
 * Gives a page's size for its orientation, swapping the global page size's width and height when
 * landscape.
 */
#include <plugin_note/domain/entities/page_orien_entity.h>

#include <plugin_note/common/global.h>

namespace iw::note {

QSize pageSizeOf(int orien) {
    const QSize page = Global::pageSize();
    return PageOrienEntity{0, orien}.isLandscape() ? page.transposed() : page;
}

}  // namespace iw::note
