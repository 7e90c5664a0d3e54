/*
 * Finds the link under a click and follows it according to its type. Note links are resolved to a
 * path and page that the caller gets in the response, while documents, web addresses and knowledge
 * entries are opened from here. A click that hits no link is a successful, default response; a
 * target that cannot be resolved is a failure with the missingLinkTarget text.
 */
#include "plugin_note/domain/usecases/click_link_usecase.h"

#include "plugin_note/common/utils/file_utils.h"
#include "plugin_note/domain/usecases/note_usecase.h"
#include "plugin_note/domain/utils/link_hit_test.h"

#include <lib_base/alog.h>
#include <lib_base/file_open_service_factory.h>
#include <lib_base/guarded_context.h>
#include <url_launcher/url_launcher.h>

#include <QUrl>

namespace iw::note {
namespace {

using Answer = Result<ClickLinkResponse>;

// Only web pages leave the note for the browser: any other scheme could start a handler.
bool isWebAddress(const QUrl& url) {
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
           !url.host().isEmpty();
}

// Keeps the service alive until its open ends; an error goes to the guarded context.
QCoro::Task<> finishOpen(std::shared_ptr<IFileOpenService> service, QCoro::Task<> opening) {
    co_await std::move(opening);
    service.reset();
}

// Awaits the callback's answer and drops its value, which gives startDetached a task without a
// result.
QCoro::Task<> finishCallback(QCoro::Task<QVariant> pending) { co_await std::move(pending); }

}  // namespace

ClickLinkUseCase::ClickLinkUseCase(std::shared_ptr<NoteRepository> repository)
    : NoteBaseUseCase(repository), _checkLinkUseCase(std::make_shared<CheckLinkUseCase>(repository)) {}

// A ratio of zero or less counts as no hit, before any page point is worked out from it.
const LinkEntity* ClickLinkUseCase::hitLink(const ClickLinkParams& params) {
    if (params.ratio <= 0) return nullptr;
    return linkAt(params.linkList, pagePoint(params.clickPosition, params.pageRect, params.ratio));
}

QCoro::Task<Answer> ClickLinkUseCase::call(ClickLinkParams params) {
    const LinkEntity* hit = hitLink(params);
    if (!hit) co_return Answer::value(ClickLinkResponse{});
    // The link and the params are passed by value, so getResponse holds its own copies across its
    // awaits.
    QCoro::Task<Answer> responding = getResponse(*hit, params);
    Answer answer = co_await std::move(responding);
    co_return answer;
}

QCoro::Task<Answer> ClickLinkUseCase::getResponse(LinkEntity link, ClickLinkParams params) {
    // The note and web branches set isClick to true on success; the document and knowledge
    // branches return the response as it is built here.
    ClickLinkResponse response{false, link.type, QString(), 0, link.fileId, link.showText};
    switch (link.type) {
    case LinkEntity::notePage:
    case LinkEntity::wholeNote: {
        // A page link into the open note needs no file search, just a lookup of the page id in
        // params.notePath. A wholeNote link takes the search below even when its file id is that
        // of the open note.
        if (link.type == LinkEntity::notePage && link.fileId == params.fileId) {
            QCoro::Task<int> lookup = repository().fetchPageNumByPageId(params.notePath, link.pageId, link.destPageNum);
            const int page = co_await std::move(lookup);
            if (page < 1) co_return Answer::failure(missingLinkTarget());
            response.isClick = true;
            response.fileId = params.fileId;
            response.linkFilePath = params.notePath;
            response.destPageNum = page;
            co_return Answer::value(response);
        }
        CheckLinkParams check;
        check.filePath = link.filePath;
        check.fileId = link.fileId;
        check.page = link.destPageNum;
        check.pageId = link.pageId;
        QCoro::Task<Result<CheckLinkResponse>> checking = _checkLinkUseCase->call(std::move(check));
        const Result<CheckLinkResponse> found = co_await std::move(checking);
        if (!found.isValue()) co_return Answer::failure(missingLinkTarget());
        response.isClick = true;
        response.linkFilePath = found.valueRef().notePath;
        response.destPageNum = found.valueRef().pageNum;
        co_return Answer::value(response);
    }
    case LinkEntity::document:
    case LinkEntity::documentToo: {
        if (link.filePath.isEmpty() || !FileUtils::isFileExistsSync(link.filePath))
            co_return Answer::failure(missingLinkTarget());
        QCoro::Task<QString> relating = note_usecase::getRelativePath(link.filePath);
        const QString relative = co_await std::move(relating);
        if (relative.isEmpty()) {
            ALog(QStringLiteral("document link outside the notes root: ") + link.filePath);
            co_return Answer::failure(missingLinkTarget());
        }
        // open gets a page number one lower than the link's: 3 becomes 2, while 0 and negative
        // numbers pass unchanged.
        const int page = link.destPageNum > 0 ? link.destPageNum - 1 : link.destPageNum;
        std::shared_ptr<IFileOpenService> service = FileOpenServiceFactory::instance().getOpenService();
        QCoro::Task<> opening = service->open(relative, page);
        // An open that is still running is detached together with its service, and the click is
        // answered at once. One that has already finished is awaited here instead, so that its
        // exception can still turn the click into a failure.
        if (!opening.isReady()) {
            startDetached(finishOpen(std::move(service), std::move(opening)));
            co_return Answer::value(response);
        }
        bool failed = false;
        try {
            co_await std::move(opening);
        } catch (const std::exception& error) {
            ALog(QStringLiteral("document link not opened: ") + QString::fromUtf8(error.what()));
            failed = true;
        }
        if (failed) co_return Answer::failure(missingLinkTarget());
        co_return Answer::value(response);
    }
    case LinkEntity::webAddress: {
        // Strict parsing makes a malformed address invalid instead of repairing it, so
        // isWebAddress refuses it and nothing is launched.
        const QUrl url(link.filePath, QUrl::StrictMode);
        if (!isWebAddress(url)) co_return Answer::failure(missingLinkTarget());
        response.isClick = true;
        url::urlLauncher().launch(url);
        co_return Answer::value(response);
    }
    case LinkEntity::knowledgeEntry: {
        CallbackResult opened =
            FileOpenServiceFactory::instance().callFunc(QStringLiteral("openKnowledgeDetailByUniqueId"), QVariant(link.fileId));
        // A pending callback goes on detached; its outcome does not change the response.
        if (opened.isPending()) startDetached(finishCallback(opened.takePending()));
        co_return Answer::value(response);
    }
    default:
        co_return Answer::value(response);
    }
}

}  // namespace iw::note
