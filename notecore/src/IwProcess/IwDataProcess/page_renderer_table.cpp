#include "IwProcess/IwDataProcess/page_renderer_table.h"

#include <utility>

namespace notecore {
namespace {

PageRenderers& table() {
    static PageRenderers renderers = defaultPageRenderers();
    return renderers;
}

}  // namespace

PageRenderers defaultPageRenderers() { return {}; }

const PageRenderers& pageRenderers() { return table(); }

PageRenderers installPageRenderers(PageRenderers renderers) { return std::exchange(table(), renderers); }

}  // namespace notecore
