#pragma once
// The images of one page of a note, through the window's page cache: a cached page that is
// still usable is handed back at once; otherwise its load is queued behind the loads before it
// (one at a time) and cached. 10 ms (iw::clock()) after either, the two neighbouring pages are
// preloaded into the cache through the same queue.
//
// The stack a load builds: the library's layer images first (in its order), the page's
// background record last. Background records are shared: every page of a style holds the very
// record of the style cache (a copy only when the page hides its background).

#include <plugin_note/domain/caches/note_page_cache.h>
#include <plugin_note/domain/usecases/base/usecase.h>

#include <QList>
#include <QString>

#include <memory>

namespace iw::note {

using LayerImageList = QList<SharedLayerImage>;

// Changed by the load: layerId ends as -2, an empty layerList is filled with the page's
// layers, and the caller's layerImageList is replaced by the page's records on success.
struct GetLayerImagesParams {
    QString notePath;
    QString backUpNotePath;
    int pageNum = 0;
    std::int64_t layerId = allLayers;
    QList<LayerData> layerList;
    bool isStyleChanged = false;
    std::shared_ptr<LayerImageList> layerImageList = std::make_shared<LayerImageList>();
    double ratio = 1.0;

    static constexpr std::int64_t allLayers = -2;
};

using SharedLayerParams = std::shared_ptr<GetLayerImagesParams>;

// A queued load of the page cache's queue.
using LoadLayerTask = ArgumentTask<SharedLayerParams>;

class GetLayerImagesUseCase : public NoteBaseUseCase<Result<QString>, SharedLayerParams> {
public:
    static constexpr int preloadDelayMs = 10;

    // The cache is the window's (application registry) unless one is given.
    explicit GetLayerImagesUseCase(std::shared_ptr<NoteRepository> repository,
                                   std::shared_ptr<NotePageCache> cache = nullptr);

    QCoro::Task<Result<QString>> call(SharedLayerParams params) override;

    // The queued load: the page's records into the caller's list.
    QCoro::Task<QVariant> loadLayer(SharedLayerParams params) const;
    // The page's records: the cached ones when usable, else built and cached.
    QCoro::Task<LayerImageList> getLayerData(SharedLayerParams params) const;
    // Whether the cached page can be shown as it is; an unusable one is dropped from the cache.
    bool checkTempPage(int pageNum) const;
    QCoro::Task<LayerImageList> getLayerImage(SharedLayerParams params) const;
    // Queues the loads of the page before (first) and the page after, if the note has them.
    void preLoadLayer(const GetLayerImagesParams& params) const;

private:
    void schedulePreload(const GetLayerImagesParams& params) const;

    std::shared_ptr<NotePageCache> cache_;
};

}  // namespace iw::note
