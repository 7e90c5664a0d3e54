/*
 * Lists a note's starred pages, each with its thumbnail path and that file's MD5. The repository
 * names the pages; a thumbnail already on disk is reused as it stands, and a missing one is
 * rendered first, because the MD5 is taken from the file.
 */
#include <plugin_note/domain/usecases/catalog_usecases.h>

#include "page_edit_support.h"

#include <plugin_note/common/utils/file_utils.h>
#include <plugin_note/domain/entities/page_info.h>

#include <lib_base/alog.h>

namespace iw::note {

QCoro::Task<QList<FiveStarEntity>> GetFiveStarListUseCase::call(GetFiveStarListParams params) {
    const QList<PageOrienEntity> pages = co_await repository().getFiveStarList(params.notePath);
    QList<FiveStarEntity> stars;
    if (pages.isEmpty()) co_return stars;
    FileUtils::mkDir(params.thumbDir);
    for (const PageOrienEntity& page : pages) {
        const QString path = page_edits::thumbnailPathOf(params.thumbDir, page.pageNum);
        if (!FileUtils::isFileExistsSync(path)) {
            const QSize size = thumbnailSizeOf(page.orien);
            // A page whose thumbnail cannot be rendered is left out, and the remaining pages are
            // still listed.
            if (!co_await repository().generateThumbnails(params.notePath, page.pageNum, path, size.width(), size.height()))
                continue;
        }
        const QString md5 = co_await FileUtils::getFileMD5(path);
        stars.append(FiveStarEntity{page.pageNum, path, page.orien, md5});
    }
    co_return stars;
}

}  // namespace iw::note
