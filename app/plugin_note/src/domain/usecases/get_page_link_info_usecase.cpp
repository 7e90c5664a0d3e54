/*
 * Gathers a page's links in a fixed order, numbered links first, then digest links, then external
 * ones, whose failure is logged without losing the others.
 */
#include <plugin_note/domain/usecases/get_page_link_info_usecase.h>

#include <lib_base/alog.h>

#include <algorithm>

namespace iw::note {

QCoro::Task<QList<LinkEntity>> GetPageLinkInfoUseCase::call(GetPageLinkInfoParams params) {
    QList<LinkEntity> links;
    const int count = co_await repository().getPageLinkNum(params.notePath, params.pageNum);
    // Link numbers start at 1, so the count itself is the last valid number.
    for (int number = 1; number <= count; ++number) {
        LinkEntity link = co_await repository().getLinkInfo(params.notePath, params.pageNum, number);
        links.append(std::move(link));
    }
    const QList<LinkEntity> digests = co_await repository().getDigestLink(params.notePath, params.pageNum);
    // Digests continue the numbering: after 3 links the first digest gets 4. A negative count is
    // taken as 0.
    int running = std::max(count, 0);
    for (LinkEntity digest : digests) {
        digest.num = ++running;
        digest.inOut = 0;
        links.append(digest);
    }
    try {
        const QList<LinkEntity> external = co_await repository().getExternalLinkInfo(params.notePath, params.pageNum);
        links.append(external);
    } catch (const std::exception& error) {
        ALog(QStringLiteral("GetPageLinkInfoUseCase external links failed: ") + QString::fromUtf8(error.what()));
    }
    co_return links;
}

}  // namespace iw::note
