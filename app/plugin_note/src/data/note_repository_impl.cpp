/*
 * Turns what the data source reads from a note into domain entities. The methods share one shape:
 * await a dataSource_ call, then convert the models in the order received. A missing layer or
 * image list stays distinct from an empty one, and only getBaseNoteInfo wraps its outcome in a
 * Result. Link models convert through a coroutine of their own, so the link methods await twice.
 */
#include <plugin_note/data/note_repository_impl.h>

namespace iw::note {
namespace {

// Joins the read and the conversion into one task, so that failureOrValue in getBaseNoteInfo
// receives the outcome of both. The task is taken by value, which lets this coroutine's frame own
// it until the read has finished.
QCoro::Task<BaseNoteInfo> entityOf(QCoro::Task<BaseNoteModel> reading) {
    const BaseNoteModel model = co_await std::move(reading);
    co_return model.toEntity();
}

}  // namespace

QCoro::Task<Result<BaseNoteInfo>> NoteRepositoryImpl::getBaseNoteInfo(QString notePath) {
    // This method is no coroutine: it builds the chain of tasks and returns it, so notePath can be
    // moved straight into the data source call.
    return failureOrValue(entityOf(dataSource_->getBaseNoteModel(std::move(notePath))));
}

QCoro::Task<std::optional<QList<LayerData>>> NoteRepositoryImpl::getNotePageLayers(QString notePath, int page) {
    const std::optional<QList<LayerModel>> models = co_await dataSource_->getPageLayers(notePath, page);
    // std::nullopt is passed on as it is, whereas an empty list from the source runs through the
    // loop and returns as an empty list. Callers can tell the two apart.
    if (!models) co_return std::nullopt;
    QList<LayerData> layers;
    for (const LayerModel& model : *models) layers.append(model.toEntity());
    co_return layers;
}

QCoro::Task<std::optional<QList<SharedLayerImage>>> NoteRepositoryImpl::getLayerImageList(QString notePath, int page,
                                                                                          double ratio) {
    const std::optional<QList<LayerImageModel>> models = co_await dataSource_->getLayerImageList(notePath, page, ratio);
    // Same rule as in getNotePageLayers: no list gives std::nullopt, an empty list gives an empty
    // list.
    if (!models) co_return std::nullopt;
    QList<SharedLayerImage> records;
    for (const LayerImageModel& model : *models) records.append(model.toEntity());
    co_return records;
}

QCoro::Task<SharedLayerImage> NoteRepositoryImpl::getStyleImage(QString notePath, int page, std::int64_t styleType,
                                                                double ratio) {
    const std::optional<LayerImageModel> model = co_await dataSource_->getStyleImage(notePath, page, styleType, ratio);
    // A missing image becomes a default-constructed SharedLayerImage, so unlike getLayerImageList
    // the caller gets no optional to test.
    if (!model) co_return SharedLayerImage();
    co_return model->toEntity();
}

QCoro::Task<PageStyleInfo> NoteRepositoryImpl::getPageStyleInfo(QString notePath, int page) {
    const PageStyleModel model = co_await dataSource_->getPageStyleInfo(notePath, page);
    co_return model.toEntity();
}

QCoro::Task<CoverResultEntity> NoteRepositoryImpl::fetchFileCover(QString notePath, int page, QString coverFolder,
                                                                  int height) {
    const GetCoverResult cover = co_await dataSource_->fetchFileCover(notePath, page, coverFolder, height);
    // Success travels as a plain flag next to the path, so callers have to look at the flag before
    // they use coverPath.
    co_return CoverResultEntity{cover.success, cover.coverPath};
}

}  // namespace iw::note

namespace iw::note {
namespace {

// Takes the list by value because the loop suspends: the models must live in this coroutine's
// frame until the last conversion is done, and a reference to a caller's list could dangle.
// Conversions run one after another, so the result keeps the order of the models.
QCoro::Task<QList<LinkEntity>> entitiesOf(QList<LinkModel> models) {
    QList<LinkEntity> entities;
    for (const LinkModel& model : models) {
        LinkEntity entity = co_await model.toEntity();
        entities.append(std::move(entity));
    }
    co_return entities;
}

}  // namespace

QCoro::Task<QList<PageOrienEntity>> NoteRepositoryImpl::getFiveStarList(QString notePath) {
    const QList<PageOrienInfo> pages = co_await dataSource_->getFiveStarList(std::move(notePath));
    QList<PageOrienEntity> entities;
    for (const PageOrienInfo& page : pages) entities.append({page.page, page.orientation});
    co_return entities;
}

QCoro::Task<LinkEntity> NoteRepositoryImpl::getLinkInfo(QString notePath, int page, int number) {
    const LinkModel model = co_await dataSource_->getLinkInfo(std::move(notePath), page, number);
    // The first await reads the model, the second converts it. The model is a local of this
    // coroutine, so it outlives the suspended toEntity.
    co_return co_await model.toEntity();
}

QCoro::Task<QList<LinkEntity>> NoteRepositoryImpl::getDigestLink(QString notePath, int page) {
    // Left non-const so that the list can be moved into entitiesOf; a const local would be copied
    // instead. The other two methods that call entitiesOf do the same.
    QList<LinkModel> models = co_await dataSource_->getDigestLink(std::move(notePath), page);
    co_return co_await entitiesOf(std::move(models));
}

QCoro::Task<QList<LinkEntity>> NoteRepositoryImpl::getExternalLinkInfo(QString notePath, int page) {
    QList<LinkModel> models = co_await dataSource_->getExternalLinkInfo(std::move(notePath), page);
    co_return co_await entitiesOf(std::move(models));
}

QCoro::Task<QList<LinkEntity>> NoteRepositoryImpl::getNoteLinkForExport(QString notePath, QList<int> pages) {
    QList<LinkModel> models = co_await dataSource_->getNoteLinkForExport(std::move(notePath), std::move(pages));
    co_return co_await entitiesOf(std::move(models));
}

QCoro::Task<QList<ExternalLinkEntity>> NoteRepositoryImpl::getExternalLinkForExport(QString notePath, QList<int> pages) {
    const QList<ExternalLinkModel> models = co_await dataSource_->getExternalLinkForExport(std::move(notePath), std::move(pages));
    QList<ExternalLinkEntity> entities;
    // ExternalLinkModel converts without suspending, unlike LinkModel, so a plain loop serves here
    // and entitiesOf is not needed.
    for (const ExternalLinkModel& model : models) entities.append(model.toEntity());
    co_return entities;
}

}  // namespace iw::note
