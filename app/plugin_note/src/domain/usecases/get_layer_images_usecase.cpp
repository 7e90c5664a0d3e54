/*
 * Loads the layer images of a note page through a page cache and then preloads the pages on either
 * side. A cached page is answered at once; otherwise call() queues loadLayer(), which works
 * through getLayerData() and getLayerImage() and leaves the page in the cache. The images reach
 * the caller through params->layerImageList, while the returned text only signals success.
 * Preloads run detached on the same queue, and a change of the cache's generation makes those
 * still waiting pointless, so they do nothing.
 */
#include <plugin_note/domain/usecases/get_layer_images_usecase.h>

#include <plugin_note/domain/usecases/get_note_page_layers_usecase.h>

#include <core/clock.h>
#include <core/iw_error.h>
#include <lib_base/guarded_context.h>

#include <algorithm>

Q_DECLARE_METATYPE(iw::note::LayerImageList)

namespace iw::note {
namespace {

// Layer id of the marker record that heads the list when the repository gives no layer images for
// a page.
constexpr std::int64_t noLayerImages = -2;

bool isBackground(const SharedLayerImage& record) { return record->layerId == backgroundLayerId; }

// The record is invisible but carries the style's name and md5, so styleKeyOf() can still form the
// key that checkTempPage() looks up.
SharedLayerImage placeholder(int page, std::int64_t layerId, const QString& styleName, const QString& styleMd5) {
    auto record = std::make_shared<LayerImageData>();
    record->page = page;
    record->index = 0;
    record->layerId = layerId;
    record->isVisible = false;
    record->styleName = styleName;
    record->styleMd5 = styleMd5;
    return record;
}

// Backgrounds are stored under PageStyleInfo::styleKey() and looked up with this key, so the two
// must give the same text. Name "grid" with md5 "ab12" gives "grid_ab12" here.
QString styleKeyOf(const LayerImageData& record) { return record.styleName + QLatin1Char('_') + record.styleMd5; }

// The pointer leads into the given list and holds only while that list is unchanged. Without a
// background the answer is null and position keeps the value the caller put there.
const LayerData* backgroundLayerOf(const QList<LayerData>& layers, qsizetype* position = nullptr) {
    for (qsizetype i = 0; i < layers.size(); ++i) {
        if (layers[i].layerId == backgroundLayerId) {
            if (position) *position = i;
            return &layers[i];
        }
    }
    return nullptr;
}

// A preload's outcome is nobody's business: a failed one leaves its page uncached.
QCoro::Task<> quietly(QCoro::Task<QVariant> load) {
    try {
        co_await std::move(load);
    } catch (...) {
    }
}

// All arguments are taken by value because the coroutine runs detached, past the end of the call
// that started it. The generation is read before the sleep, so a change during the delay cancels
// the preload.
QCoro::Task<> preloadLater(GetLayerImagesUseCase useCase, GetLayerImagesParams params,
                           std::shared_ptr<NotePageCache> cache) {
    const std::uint64_t planned = cache->generation();
    co_await clock().sleep(std::chrono::milliseconds(GetLayerImagesUseCase::preloadDelayMs));
    if (cache->generation() == planned) useCase.preLoadLayer(params);
}

}  // namespace

// A null cache means the one registered in DependencyRegistry.
GetLayerImagesUseCase::GetLayerImagesUseCase(std::shared_ptr<NoteRepository> repository,
                                             std::shared_ptr<NotePageCache> cache)
    : NoteBaseUseCase(std::move(repository)),
      cache_(cache ? std::move(cache) : DependencyRegistry::instance().find<NotePageCache>()) {}

QCoro::Task<Result<QString>> GetLayerImagesUseCase::call(SharedLayerParams params) {
    if (checkTempPage(params->pageNum)) {
        *params->layerImageList = cache_->getNotePage(params->pageNum)->layerImageList;
        schedulePreload(*params);
        co_return Result<QString>::value(QStringLiteral("success"));
    }
    // The queued task and the code after the wait use this copy, so the object call() was made on
    // need not live until the queue reaches the task.
    const GetLayerImagesUseCase self = *this;
    auto task = std::make_shared<LoadLayerTask>(
        [self](SharedLayerParams queued) { return self.loadLayer(std::move(queued)); }, params);
    std::optional<Failure> failed;
    try {
        co_await cache_->taskQueue.addTask(task);
    } catch (...) {
        // The failure is kept rather than returned here, so that the neighbouring pages are
        // scheduled for a failed page as well.
        failed = Failure(errorText(std::current_exception()));
    }
    self.schedulePreload(*params);
    if (failed) co_return Result<QString>::failure(*failed);
    co_return Result<QString>::value(QStringLiteral("success"));
}

QCoro::Task<QVariant> GetLayerImagesUseCase::loadLayer(SharedLayerParams params) const {
    const LayerImageList records = co_await getLayerData(params);
    *params->layerImageList = records;
    co_return QStringLiteral("success");
}

QCoro::Task<LayerImageList> GetLayerImagesUseCase::getLayerData(SharedLayerParams params) const {
    // Checked again because a task ahead in the queue, such as a preload, may have loaded this
    // page in the meantime.
    if (checkTempPage(params->pageNum)) co_return cache_->getNotePage(params->pageNum)->layerImageList;
    // Preload requests bring no layers, so they are read here. This has to come before
    // getLayerImage(), which takes the background's position and visibility from the list.
    if (params->layerList.isEmpty()) {
        GetNotePageLayersUseCase layers(sharedRepository());
        GetNotePageLayersParams asked;
        asked.notePath = params->notePath;
        asked.pageNum = params->pageNum;
        const GetNotePageLayersResponse read = co_await layers.call(asked);
        params->layerId = read.currentLayerId;
        params->layerList.append(read.layerList);
    }
    const LayerImageList records = co_await getLayerImage(params);
    cache_->addNotePage(params->pageNum, NotePage{params->layerList, records});
    co_return records;
}

// A cached page counts only while the image of its background style is cached too. Otherwise the
// page is recycled, so asking can change the cache, and a false answer means the page has to be
// loaded.
bool GetLayerImagesUseCase::checkTempPage(int pageNum) const {
    const std::optional<NotePage> page = cache_->getNotePage(pageNum);
    if (!page) return false;
    const auto background = std::find_if(page->layerImageList.begin(), page->layerImageList.end(), isBackground);
    if (background != page->layerImageList.end() && cache_->getBgStyle(styleKeyOf(**background))) return true;
    cache_->recycleNotePage(pageNum);
    return false;
}

// Builds the page's list with the repository's layer images first and the background after them.
// The background comes from the caller's list if it is there and the style is unchanged, else from
// the style cache, else from the repository.
QCoro::Task<LayerImageList> GetLayerImagesUseCase::getLayerImage(SharedLayerParams params) const {
    params->layerId = GetLayerImagesParams::allLayers;
    const QString notePath = params->notePath;
    const int page = params->pageNum;
    LayerImageList working;
    for (const SharedLayerImage& record : *params->layerImageList) {
        if (isBackground(record)) working.append(record);
    }
    if (params->isStyleChanged || working.isEmpty()) {
        const PageStyleInfo style = co_await repository().getPageStyleInfo(notePath, page);
        SharedLayerImage background = cache_->getBgStyle(style.styleKey());
        if (!background) {
            background = co_await repository().getStyleImage(notePath, page, style.type, 1.0);
            if (background) cache_->addBgStyle(style.styleKey(), background);
        }
        // The placeholder is not put in the style cache. As long as no image is stored under its
        // key, checkTempPage() rejects the page and the next request tries the style image again.
        if (!background) background = placeholder(page, backgroundLayerId, style.name, style.md5);
        working.clear();
        // A background in third place gives index 2; a list without one leaves -1.
        qsizetype position = -1;
        backgroundLayerOf(params->layerList, &position);
        background->index = position;
        working.append(background);
    }
    if (const LayerData* layer = backgroundLayerOf(params->layerList)) {
        const auto first = std::find_if(working.begin(), working.end(), isBackground);
        if (first != working.end() && (*first)->isVisible != layer->isVisible) {
            // The record may also be held by the style cache, so visibility is changed on a copy;
            // changing it in place would reach other pages with the same style.
            auto copy = std::make_shared<LayerImageData>(**first);
            copy->isVisible = layer->isVisible;
            copy->index = 0;
            working.erase(first);
            working.append(copy);
        }
    }
    const std::optional<LayerImageList> images = co_await repository().getLayerImageList(notePath, page, 1.0);
    // No list and an empty list differ: the first puts the marker in front of the background, the
    // second leaves the background alone.
    if (!images) {
        working.prepend(placeholder(page, noLayerImages, QString(), QString()));
    } else {
        working = *images + working;
    }
    co_return working;
}

void GetLayerImagesUseCase::schedulePreload(const GetLayerImagesParams& params) const {
    startDetached(preloadLater(*this, params, cache_));
}

// Queues the pages before and after the current one, within 1 to totalPageNum: of 10 pages, page 5
// asks for 4 and 6, page 1 only for 2, and page 10 only for 9.
void GetLayerImagesUseCase::preLoadLayer(const GetLayerImagesParams& params) const {
    const GetLayerImagesUseCase self = *this;
    const std::shared_ptr<NotePageCache> cache = cache_;
    const std::uint64_t planned = cache_->generation();
    for (const int neighbour : {params.pageNum - 1, params.pageNum + 1}) {
        if (neighbour < 1 || neighbour > cache_->totalPageNum) continue;
        auto request = std::make_shared<GetLayerImagesParams>();
        request->notePath = params.notePath;
        request->backUpNotePath = params.backUpNotePath;
        request->layerId = params.layerId;
        request->pageNum = neighbour;
        request->isStyleChanged = false;
        auto task = std::make_shared<LoadLayerTask>(
            [self, cache, planned](SharedLayerParams queued) -> QCoro::Task<QVariant> {
                // The task may wait behind others, so the generation is compared once more when
                // its turn comes.
                if (cache->generation() != planned) co_return QVariant();
                const LayerImageList records = co_await self.getLayerData(std::move(queued));
                // Only the count is answered; the records themselves have already gone into the
                // cache in getLayerData().
                co_return QVariant::fromValue(records.size());
            },
            request);
        startDetached(quietly(cache_->taskQueue.addTask(task)));
    }
}

}  // namespace iw::note
