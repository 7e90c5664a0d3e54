/*
 * Loads the contents, keywords and annotations of the PDF catalogue. The first two run as the
 * reader's own tasks through startLoader. Annotations go to a detached thread that gets its input
 * in IsolateParams, picks out the pages with marks, saves them as PNGs and reports by message.
 * apply writes those messages into PDFLogic, and a Bool message ends the run.
 */
#include "document/doc/pdf/controller/pdf_mark_controllers.h"

#include "document/doc/bean/msg.h"
#include "document/doc/pdf/pdf_binding.h"
#include "document/doc/pdf/pdf_logic.h"

#include "lib_base/alog.h"
#include "lib_base/guarded_context.h"
#include "note_ffi/note_ffi.h"

#include <QPointer>
#include <QTimer>
#include <qcoro/qcorotask.h>

#include <cmath>
#include <thread>

namespace iw::document {
namespace {

// The reader, made with the route's seams when none is registered.
std::shared_ptr<PDFLogic> reader() {
    DependencyRegistry& registry = DependencyRegistry::instance();
    if (registry.isRegistered<PDFLogic>()) return registry.find<PDFLogic>();
    return registry.put(std::make_shared<PDFLogic>(readerSeams()));
}

// The value travels as text in name: a page number, "true" or "false", or a PNG path. What index
// means depends on the id.
QVariantMap messageOf(const QString& id, int index, const QString& name) {
    return {{QStringLiteral("id"), id}, {QStringLiteral("index"), index}, {QStringLiteral("name"), name}};
}

}  // namespace

void PDFMarkTocController::onReady() {
    startLoader([] { return reader()->loadToc(); }, QStringLiteral("PDFMarkTocController"));
}

// Only the first positive height is taken; later ones are ignored. Until it is set, scrollToPage
// has no offset to give.
void PDFMarkTocController::setItemHeight(double height) {
    if (itemHeight_ > 0 || height <= 0) return;
    itemHeight_ = height;
    emit changed();
}

// Picks the first entry at or past the page. With entries on pages 1, 5 and 9 and a height of 40,
// page 6 finds index 2 and gives 80. A page past all entries gives nothing.
std::optional<double> PDFMarkTocController::scrollToPage(int page) {
    const QList<TocInfo>& entries = tocList();
    const auto at = std::find_if(entries.begin(), entries.end(), [page](const TocInfo& entry) { return entry.page >= page; });
    if (at == entries.end() || itemHeight_ <= 0) return std::nullopt;
    const double offset = double(at - entries.begin()) * itemHeight_;
    QPointer<PDFMarkTocController> self(this);
    // Deferred to the event loop, so the caller has the return value before the signal goes out.
    QTimer::singleShot(0, this, [self, offset] {
        if (self) emit self->scrollRequested(offset);
    });
    return offset;
}

void PDFMarkKeywordController::onReady() {
    startLoader([this] { return thenGroup(reader()->loadKeyword(), QStringLiteral("MarkKeywordController onReady() xxxx ")); },
                QStringLiteral("MarkKeywordController"));
}

void PDFMarkAnnotationController::onReady() {
    setIsLoading(true);
    const std::shared_ptr<PDFLogic> logic = reader();
    if (!logic->hasMark()) {
        setIsLoading(false);
        return;
    }
    const NoteData& noteData = logic->noteData();
    // Everything the worker needs is gathered here and moved into it, so the thread does not touch
    // the reader.
    IsolateParams params{.pages = noteData.fetchPagesOfMark(logic->markPath()),
                         .path = logic->path(),
                         .markPath = logic->markPath(),
                         .landscapeMap = logic->landscapeMap(),
                         .cacheDir = logic->cacheDir(),
                         .fiveStarPages = noteData.getFiveStars(logic->markPath())};
    port_ = std::make_unique<WorkerPort>();
    // Connected before the thread starts, so no message can be sent ahead of the connection.
    connect(port_.get(), &WorkerPort::message, this, &PDFMarkAnnotationController::apply);
    std::thread(_loadMarkAnnotationIsolate, std::move(params), port_->channel()).detach();
}

// Looks the reader up without making one, so a late message cannot bring a closed reader back. The
// final Bool ends loading even when the reader is gone; other messages are then dropped.
void PDFMarkAnnotationController::apply(const QVariant& message) {
    DependencyRegistry& registry = DependencyRegistry::instance();
    const std::shared_ptr<PDFLogic> logic = registry.isRegistered<PDFLogic>() ? registry.find<PDFLogic>() : nullptr;
    if (message.typeId() == QMetaType::Bool) {
        port_.reset();
        if (logic) logic->appendFiveStarPages(logic->noteData().getFiveStars(logic->markPath()));
        setIsLoading(false);
        return;
    }
    const QVariantMap map = message.toMap();
    const Msg msg{map.value(QStringLiteral("id")).toString(), map.value(QStringLiteral("index")).toInt(),
                  map.value(QStringLiteral("name")).toString()};
    if (!logic) return;
    // Here the page number is in name, and index is only its position in the fetched list.
    if (msg.id == QStringLiteral("markPages")) logic->appendMarkPage(msg.name.toInt());
    else if (msg.id == QStringLiteral("landscapeMap")) logic->setLandscape(msg.index, msg.name == QStringLiteral("true"));
    else if (msg.id == QStringLiteral("pngPathsMap")) logic->setPngPath(msg.index, msg.name);
    else if (msg.id == QStringLiteral("pngPathsFiveStarMap")) logic->setFiveStarPngPath(msg.index, msg.name);
}

// Works in two passes, so the reader is sent the list of marked pages before the first PNG is
// made. Mark pages count from 1 while the engine and landscapeMap count from 0: mark page 12 is
// looked up as 11.
void PDFMarkAnnotationController::_loadMarkAnnotationIsolate(IsolateParams params,
                                                              std::shared_ptr<WorkerPort::Channel> port) {
    try {
        const NoteData noteData;
        QList<int> kept;
        for (int i = 0; i < params.pages.size(); ++i) {
            const int page = params.pages[i];
            if (noteData.checkMarkPageEmpty(params.markPath, page)) continue;
            port->send(messageOf(QStringLiteral("markPages"), i, QString::number(page)));
            kept.append(page);
        }
        PDFProvider& provider = PDFProvider::instance();
        provider.loadDocument(params.path);
        const int device = noteData.getFileCreateDevice(params.markPath);
        for (int page : kept) {
            // A stop takes effect between pages, and the document is still cleared after the loop.
            if (port->stopped()) break;
            if (!params.landscapeMap.contains(page - 1)) {
                const pdf_engine::OriginalSize size = provider.getOriginalSize(page - 1);
                // A size that is not a number counts as portrait, and so does a square page.
                const bool landscape = !std::isnan(size.width) && !std::isnan(size.height) && size.width > size.height;
                port->send(messageOf(QStringLiteral("landscapeMap"), page - 1,
                                     landscape ? QStringLiteral("true") : QStringLiteral("false")));
                params.landscapeMap[page - 1] = landscape;
            }
            // Blocks this worker thread until the file is saved, so pages are handled one at a
            // time.
            const QString png = QCoro::waitFor(noteData.bitmapSaveAsPng(params.cacheDir, params.markPath, page, device,
                                                                        params.landscapeMap[page - 1]));
            // The page stays in the list already sent, only without a picture.
            if (png.isEmpty()) continue;
            port->send(messageOf(QStringLiteral("pngPathsMap"), page, png));
            if (params.fiveStarPages.contains(page)) port->send(messageOf(QStringLiteral("pngPathsFiveStarMap"), page, png));
        }
        provider.clearMuPDF();
    } catch (const std::exception& error) {
        ALog(QStringLiteral("PDFMarkAnnotationController worker error: ") + QString::fromUtf8(error.what()), ALogMode::error);
    }
    // Stands outside the try block, so that loading also ends after an error or a stop.
    port->send(true);
}

}  // namespace iw::document
