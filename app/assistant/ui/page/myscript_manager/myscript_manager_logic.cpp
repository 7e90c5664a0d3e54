/*
 * Lists the languages not yet installed, filters them by a search text and downloads their packs.
 * A download runs from download() through askForPack, startDownLoad and _installZip, and ends in
 * forget(), on failure by way of _downloadError. Three maps keyed by language code describe the
 * running downloads, and a rising number tells a cancelled run from a newer one of the same
 * language. Installing only writes files: the list follows when the folder watch reports them.
 */
#include "assistant/ui/page/myscript_manager/myscript_manager_logic.h"

#include "core/copy_of.h"
#include "lib_base/net_error_helper.h"
#include "assistant/model/net/rest_client.h"
#include "assistant/service/download_client.h"
#include "assistant/service/transfer_files.h"
#include "assistant/ui/page/myscript_manager/language_pack.h"
#include "lib_base/alog.h"
#include "lib_base/guarded_context.h"
#include "lib_base/handwriting_languages.h"
#include "lib_base/local_paths.h"
#include "lib_base/server_addresses.h"
#include "lib_base/translation.h"
#include "lib_base/ui/toast_util.h"

#include <QDir>
#include <QFile>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace iw::assistant {
namespace {

const QString kPackVersion = QStringLiteral("v4");

// Runs the blocking step on a worker; its exception comes back to the awaiting caller (a
// QFuture carries only QExceptions, so it travels as an exception_ptr).
template <class Step>
QCoro::Task<> onWorker(Step step) {
    QFuture<std::exception_ptr> running = QtConcurrent::run([step = std::move(step)]() -> std::exception_ptr {
        try {
            step();
        } catch (...) {
            return std::current_exception();
        }
        return nullptr;
    });
    // The worker hands back null for success. A failure is rethrown after the wait with its own
    // type, which _downloadError needs to tell a disk error from a refused pack.
    const std::exception_ptr failure = co_await running;
    if (failure) std::rethrow_exception(failure);
}

QStringList allCodes() {
    QStringList codes;
    for (const util::HandwritingLanguage& language : util::handwritingLanguages()) codes << language.code;
    return codes;
}

}  // namespace

// Worked out anew on each call from the search result and the installed codes, so a search and a
// folder change can each update their own list without touching the other.
QStringList MyscriptManagerLogic::listedLanguages() const {
    QStringList listed;
    for (const QString& code : shownLanguages_)
        if (!installedLanguages_.contains(code)) listed << code;
    return listed;
}

bool MyscriptManagerLogic::isDownloading(const QString& code) const {
    return downloadProgress_.contains(code) && cancelTokens_.contains(code);
}

void MyscriptManagerLogic::onReady() {
    shownLanguages_ = allCodes();
    // The full list goes out before the install folder is known; installed languages drop out once
    // _getInstalledList has run.
    emit listChanged();
    startDetached(prepare());
}

QCoro::Task<> MyscriptManagerLogic::prepare() {
    const std::shared_ptr<MyscriptManagerLogic> self = shared_from_this();
    QCoro::Task<QString> locating = downloadFolder();
    // The path itself is not used here: the call fills downloadFolder_ ahead of the first
    // download.
    co_await std::move(locating);
    QCoro::Task<> listening = _listenInstalledList();
    co_await std::move(listening);
}

QCoro::Task<QString> MyscriptManagerLogic::downloadFolder() {
    if (downloadFolder_.isEmpty()) {
        QCoro::Task<QString> locating = util::getMyScriptDownloadDirectory();
        downloadFolder_ = co_await std::move(locating);
    }
    co_return copyOf(downloadFolder_);
}

void MyscriptManagerLogic::onClose() {
    closed_ = true;
    if (installedWatch_) installedWatch_->cancel();
    // The maps stay filled here; each download clears its own entries through forget() when it
    // ends.
    for (http::CancelToken& token : cancelTokens_)
        if (!token.isCancelled()) token.cancel();
    // Not awaited: the page is going.
    startDetached([](std::shared_ptr<MyscriptManagerLogic> self) -> QCoro::Task<> {
        QCoro::Task<QString> locating = self->downloadFolder();
        const QString folder = co_await std::move(locating);
        QCoro::Task<> removing = onWorker([folder] { QDir(folder).removeRecursively(); });
        co_await std::move(removing);
    }(shared_from_this()));
}

QCoro::Task<> MyscriptManagerLogic::_listenInstalledList() {
    const std::shared_ptr<MyscriptManagerLogic> self = shared_from_this();
    QCoro::Task<QString> locating = util::getMyScriptInstalledWatchDirectory();
    const QString folder = co_await std::move(locating);
    // onClose may have run during the wait and found no watch to cancel, so none may be started
    // now.
    if (closed_) co_return;
    _getInstalledList(folder);
    installedWatch_ = std::make_unique<ConfFolderWatch>(folder, [this, folder] { _getInstalledList(folder); });
}

void MyscriptManagerLogic::_getInstalledList(const QString& folder) {
    installedLanguages_ = readInstalledLanguageCodes(folder);
    emit listChanged();
}

void MyscriptManagerLogic::search(const QString& text) {
    searchText_ = text;
    // Both sides are lowercased, so "DEU" finds a native name "Deutsch". An empty text is
    // contained in every name and brings the whole list back.
    const QString needle = text.toLower();
    QStringList kept;
    for (const util::HandwritingLanguage& language : util::handwritingLanguages()) {
        if (language.nativeName.toLower().contains(needle) || iw::tr(util::noteLanguageKey(language.code)).toLower().contains(needle))
            kept << language.code;
    }
    shownLanguages_ = kept;
    emit listChanged();
}

QCoro::Task<> MyscriptManagerLogic::download(QString code) {
    const std::shared_ptr<MyscriptManagerLogic> self = shared_from_this();
    // A language has at most one registered download, so a second call while it runs does nothing;
    // after closing none starts.
    if (cancelTokens_.contains(code) || closed_) co_return;
    const quint64 number = ++nextDownload_;
    const http::CancelToken token;
    cancelTokens_.insert(code, token);
    downloadNumbers_.insert(code, number);
    // An entry is needed before the first byte arrives, because isDownloading asks for one here as
    // well as for a token.
    downloadProgress_.insert(code, 0.01);
    emit listChanged();

    std::exception_ptr failure;
    // Each step starts only after the one before has ended, and an exception from any of them
    // skips the rest.
    try {
        QCoro::Task<PackAnswer> asking = askForPack(code);
        const PackAnswer answer = co_await std::move(asking);
        // The cloud request itself takes no token: a cancel meanwhile ends the download here.
        if (token.isCancelled()) throw http::HttpError(http::HttpErrorKind::cancel, {}, token.reason());
        QCoro::Task<QString> locating = downloadFolder();
        const QString folder = co_await std::move(locating);
        const QString file = folder + QLatin1Char('/') + code + QStringLiteral(".zip.downloading");
        QCoro::Task<> fetching = startDownLoad(answer.url, code, token, file);
        co_await std::move(fetching);
        QCoro::Task<> installing = _installZip(file, code, answer);
        co_await std::move(installing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        _downloadError(code, number, failure);
        co_return;
    }
    forget(code, number);
}

QCoro::Task<MyscriptManagerLogic::PackAnswer> MyscriptManagerLogic::askForPack(QString code) {
    QCoro::Task<BaseHttpResponse<RecognitionFileEntity>> asking =
        NetClient::_getInstance().client.languageURL(F::publicBaseUrl(), code, kPackVersion);
    const BaseHttpResponse<RecognitionFileEntity> answer = co_await std::move(asking);
    const std::optional<QString> url = answer.data ? answer.data->url : std::nullopt;
    // A pack needs both a reported success and a non-empty address. Otherwise the refusal carries
    // the server's error code, or no code when the answer has none.
    if (answer.success != true || !url || url->isEmpty())
        throw PackRefusedError(QStringLiteral("Code: ") + answer.errorCode.value_or(QString()));
    PackAnswer pack{.url = *url, .md5 = answer.data->md5, .size = std::nullopt};
    // The size comes as text: "1048576" becomes a number, "1 MB" refuses the pack. A missing size
    // stays unset, and _installZip then skips the length check.
    if (answer.data->size) {
        bool number = false;
        const qint64 size = answer.data->size->toLongLong(&number);
        if (!number) throw PackRefusedError(QStringLiteral("the pack's size \"%1\" is no number").arg(*answer.data->size));
        pack.size = size;
    }
    co_return pack;
}

QCoro::Task<> MyscriptManagerLogic::startDownLoad(QString url, QString code, http::CancelToken cancelToken, QString filePath) {
    const std::shared_ptr<MyscriptManagerLogic> self = shared_from_this();
    const quint64 number = downloadNumbers_.value(code);
    QFile file(filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw PackFileError(file.errorString());
    http::HttpRequest get = downloadClient().prepare(QStringLiteral("GET"), url);
    get.responseType = http::ResponseType::bytes;
    // The request holds only the address of this local file, which stays valid because the
    // coroutine waits for send() before it ends.
    get.receiveDevice = &file;
    get.cancelToken = cancelToken;
    // The callback holds a weak pointer, so it does not keep the controller alive. Reports of a
    // run that is no longer current are dropped, since the assignment below would otherwise create
    // a progress entry again for a cancelled language. Without a known total there is no fraction
    // to show.
    get.onReceiveProgress = [weak = weak_from_this(), code, number](qint64 done, qint64 total) {
        const std::shared_ptr<MyscriptManagerLogic> logic = weak.lock();
        if (!logic || total <= 0 || !logic->isCurrent(code, number)) return;
        // For example, 2621440 of 10485760 bytes gives 0.25.
        logic->downloadProgress_[code] = static_cast<double>(done) / static_cast<double>(total);
        emit logic->listChanged();
    };
    QCoro::Task<http::HttpResponse> fetching = downloadClient().send(get);
    co_await std::move(fetching);
    // Buffered bytes are written and checked here, and the file is closed, before _installZip
    // renames and measures it.
    if (!file.flush()) throw PackFileError(file.errorString());
    file.close();
}

QCoro::Task<> MyscriptManagerLogic::_installZip(QString filePath, QString code, PackAnswer answer) {
    const QString folder = QFileInfo(filePath).path();
    const QString archive = folder + QLatin1Char('/') + code + QStringLiteral(".zip");
    QCoro::Task<> renaming = onWorker([filePath, archive] {
        // QFile::rename does not overwrite, so an archive left by an earlier run has to go first.
        QFile::remove(archive);
        QFile file(filePath);
        if (!file.rename(archive)) throw PackFileError(file.errorString());
    });
    co_await std::move(renaming);
    QCoro::Task<FileDigest> digesting = digestFile(archive);
    const FileDigest digest = co_await std::move(digesting);
    // Length and md5 are each compared only when the server announced them, and a mismatch ends
    // the run before anything is unpacked.
    if (answer.size && digest.length != *answer.size)
        throw PackRefusedError(QStringLiteral("the pack holds %1 bytes, not the announced %2").arg(digest.length).arg(*answer.size));
    // The announced md5 is lowercased, so the digest has to come in lowercase for the two to
    // match.
    if (answer.md5 && digest.md5 != answer.md5->toLower())
        throw PackRefusedError(QStringLiteral("the pack's md5 %1 is not the announced %2").arg(digest.md5, *answer.md5));

    QCoro::Task<QString> locating = util::getMyScriptInstalledDirectory();
    const QString installFolder = co_await std::move(locating);
    // Each language unpacks into a folder of its own, so downloads running at once never meet.
    const QString unpacked = folder + QLatin1Char('/') + code;
    QCoro::Task<> unpacking = onWorker([archive, unpacked, installFolder, code] {
        // Files of an earlier unpacking would mix with the new ones and be installed with them, as
        // installLanguagePack copies what it finds in the folders.
        QDir(unpacked).removeRecursively();
        try {
            extractLanguagePack(archive, unpacked);
        } catch (...) {
            // A half-unpacked tree is removed, and the bare throw passes the original exception on
            // with its type.
            QDir(unpacked).removeRecursively();
            throw;
        }
        installLanguagePack(unpacked + QStringLiteral("/recognition-assets"), installFolder, code);
    });
    co_await std::move(unpacking);
}

void MyscriptManagerLogic::cancelDownload(const QString& code) {
    // The presence test keeps operator[] from inserting a new token. The entries go at once,
    // without waiting for the coroutine, so the same language can be started again right away; the
    // old run later finds itself no longer current and leaves the newer entries alone.
    if (cancelTokens_.contains(code)) cancelTokens_[code].cancel();
    cancelTokens_.remove(code);
    downloadProgress_.remove(code);
    downloadNumbers_.remove(code);
    emit listChanged();
}

void MyscriptManagerLogic::_downloadError(const QString& code, quint64 download, const std::exception_ptr& failure) {
    // Stays unset for failures that are only logged, such as a cancel.
    std::optional<QString> shown;
    try {
        std::rethrow_exception(failure);
    } catch (const http::HttpError& error) {
        ALog(QStringLiteral("_downloadError ") + error.text(), ALogMode::error);
        if (error.kind() != http::HttpErrorKind::cancel) shown = NetErrorHelper::getNetErrorMessage(error);
    } catch (const std::exception& error) {
        const QString text = QString::fromUtf8(error.what());
        ALog(QStringLiteral("_other downloadError"), ALogMode::error);
        ALog(QStringLiteral("downloadError ") + text);
        // Only a failing disk is the user's to know; a refused answer or archive shows nothing.
        if (dynamic_cast<const PackFileError*>(&error)) shown = text;
    }
    // After closing, a failure is still logged and its entries are still cleared, but no message
    // appears.
    if (shown && !closed_) ui::toast_util::showError(iw::trArgs(QStringLiteral("file_explorer_download_fail"), {*shown}));
    forget(code, download);
}

bool MyscriptManagerLogic::isCurrent(const QString& code, quint64 download) const {
    // If run 1 was cancelled and run 2 of the same language started, the map holds 2, so run 1 is
    // no longer current. A cancelled run without a successor fails on the missing token.
    return downloadNumbers_.value(code) == download && cancelTokens_.contains(code);
}

void MyscriptManagerLogic::forget(const QString& code, quint64 download) {
    // A download cancelled and started again belongs to the newer one.
    if (!isCurrent(code, download)) return;
    cancelTokens_.remove(code);
    downloadProgress_.remove(code);
    downloadNumbers_.remove(code);
    emit listChanged();
}

}  // namespace iw::assistant
