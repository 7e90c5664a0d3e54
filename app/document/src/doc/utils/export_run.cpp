/*
 * Runs one export: copies the source as it is when it has no mark file and all pages are wanted,
 * otherwise clones the chosen pages, adds highlights and handwriting, rebuilds the links and saves
 * to dst. The steps share one PDFProvider, so the order of loading, saving and clearing decides
 * which document each step works on. output_ lists source pages, counted from 1, in output order,
 * and an index in it is a page position in the new file. A cancel surfaces as ExportCancelled,
 * thrown from the inbox at the checkpoints and pauses.
 */
#include "export_run.h"

#include "document/doc/bean/document_annotation_bean.h"
#include "document/doc/data/device_size.h"
#include "document/doc/data/page_links.h"
#include "document/doc/utils/export_paths.h"
#include "core/iw_error.h"
#include "lib_base/alog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <qcoro/qcorotask.h>

#include <nlohmann/json.hpp>

namespace iw::document {
namespace {

using plugin_note::ExportDialogType;
using plugin_note::ExportHandwritingPages;

constexpr int kSegmentPages = 50;
constexpr std::chrono::milliseconds kSegmentPause{200};

QString joined(const QList<int>& pages) {
    QStringList texts;
    for (int page : pages) texts << QString::number(page);
    return texts.join(u',');
}

// Tells web links from jumps within the document, which writeLinks() treats differently.
bool isWebUri(const QString& uri) {
    return uri.startsWith(QLatin1String("http://")) || uri.startsWith(QLatin1String("https://")) ||
           uri.toLower().startsWith(QLatin1String("www."));
}

}  // namespace

ExportRun::ExportRun(ExportParams params, ExportInbox& inbox, std::shared_ptr<WorkerPort::Channel> reply)
    : params_(std::move(params)), inbox_(inbox), reply_(std::move(reply)), provider_(PDFProvider::instance()),
      password_(params_.exportPassword.value_or(QString())) {}

// Also runs when ExportCancelled unwinds the run, so temporaries go on success, failure and cancel
// alike. The provider is cleared before the files it may have loaded are removed.
ExportRun::~ExportRun() {
    provider_.clearMuPDF();
    for (const QString& path : std::as_const(temporaries_)) {
        QFile::remove(path + QStringLiteral(".update"));
        if (QFileInfo::exists(path) && !QFile::remove(path))
            ALog(QStringLiteral("tempPath ") + path + QStringLiteral(" deleteSync error ") + QStringLiteral("cannot remove"),
                 ALogMode::error);
    }
    if (segmented_) QDir(QDir(utils::exportCacheDir()).filePath(QLatin1String(utils::kExportSegmentFolder))).removeRecursively();
}

// ExportReply::receive() reads these items by position; the page number follows only for mark
// messages.
void ExportRun::send(int percent, const QString& path, ExportDialogType kind, int pageNum) {
    QVariantList message{percent, path, static_cast<int>(kind)};
    if (kind == ExportDialogType::mark) message.append(pageNum);
    reply_->send(message);
}

QString ExportRun::temporary(QString path) {
    inbox_.checkpoint();  // after the path step's existence checks
    // Noted before anything is written there, so the destructor also removes a file that was left
    // half written.
    temporaries_ << path;
    return path;
}

bool ExportRun::openFile(const QString& path, bool authenticate) {
    if (!provider_.loadDocument(path)) return false;
    if (authenticate && !password_.isEmpty() && provider_.needsPassword()) provider_.authenticatePassword(password_);
    return true;
}

// Returns false when the export fails, while ExportCancelled passes on to the caller. Without a
// mark file, all pages means a plain copy and custom pages a clone; asking for marked pages only
// still goes to exportMarked(), which finds nothing to export and returns false.
bool ExportRun::_exportByPathInternal() {
    send(0, QString(), ExportDialogType::init);
    const QString markPath = params_.src + QStringLiteral(".mark");
    const bool hasMark = QFileInfo::exists(markPath);
    inbox_.checkpoint();
    if (!hasMark) {
        send(100, QString(), ExportDialogType::progress);
        if (params_.page == ExportHandwritingPages::all) return exportWithoutMarkCopy();
    }
    if (params_.page == ExportHandwritingPages::custom && params_.exportPages.isEmpty()) {
        ALog(QStringLiteral("ExportUtils exportByPath() no pages to export"), ALogMode::error);
        return false;
    }
    try {
        if (!openFile(params_.src, true)) {
            provider_.clearMuPDF();
            return false;
        }
        if (!hasMark && params_.page == ExportHandwritingPages::custom) return exportCustomWithoutMark();
        return exportMarked(markPath, hasMark);
    } catch (const ExportCancelled&) {
        throw;
    } catch (const std::exception& error) {
        ALog(QStringLiteral("ExportUtils exportByPath() ") + QString::fromUtf8(error.what()), ALogMode::error);
        return false;
    }
}

bool ExportRun::exportWithoutMarkCopy() {
    // Through a sibling, so dst never holds half a copy.
    const QString sibling = params_.dst + QStringLiteral(".update");
    // QFile::copy() does not overwrite, so a sibling left by an earlier run would make it fail.
    // QFile::rename() does not either: an existing dst ends in false.
    QFile::remove(sibling);
    if (!QFile::copy(params_.src, sibling) || !QFile::rename(sibling, params_.dst)) {
        QFile::remove(sibling);
        ALog(QStringLiteral("ExportUtils exportByPath() cannot copy to ") + params_.dst, ALogMode::error);
        return false;
    }
    send(100, params_.dst, ExportDialogType::success);
    return true;
}

// Expects output_ to be filled. On success the provider holds the clone, in which position i is
// source page output_[i]; the later steps rely on that.
bool ExportRun::cloneOutput(const QString& tag) {
    const QString clone = temporary(utils::getExportPath(params_.src, {}, false));
    const bool cloned = _clonePagesToTemp(clone, joined(output_));
    provider_.clearMuPDF();
    return cloned && _loadDocumentOrFail(clone, tag);
}

// Reading the links needs the source in the same provider, so the work so far is first saved to a
// link-step file. readLinks() runs before writeLinks() and leaves that file loaded for it.
void ExportRun::saveWithLinks() {
    const QString linkStep = temporary(utils::getExportPath3(params_.src));
    provider_.save(linkStep);
    provider_.clearMuPDF();
    writeLinks(readLinks(linkStep));
    // The last point at which a cancel can stop the run before dst is written.
    inbox_.checkpoint();
    provider_.save(params_.dst);
    provider_.clearMuPDF();
}

bool ExportRun::exportCustomWithoutMark() {
    output_ = params_.exportPages;
    if (!cloneOutput(QStringLiteral("custom_no_mark_temp"))) return false;
    if (!password_.isEmpty() && provider_.needsPassword()) provider_.authenticatePassword(password_);
    saveWithLinks();
    send(100, params_.dst, ExportDialogType::success);
    return true;
}

// Needs the source loaded, because the page count and the sizes in renderMarks() come from it; the
// handwriting is therefore rendered before cloneOutput() swaps in the clone.
bool ExportRun::exportMarked(const QString& markPath, bool hasMark) {
    marked_.clear();
    pngs_.clear();
    QCoro::Task<int> counting = provider_.getPageCount();
    const int pageCount = QCoro::waitFor(std::move(counting));
    if (params_.page == ExportHandwritingPages::all)
        for (int page = 1; page <= pageCount; ++page) output_ << page;
    else if (params_.page == ExportHandwritingPages::custom)
        output_ = params_.exportPages;
    if (hasMark) {
        noteData_.changeDrawVersion();
        for (int page : noteData_.fetchPagesOfMark(markPath)) {
            // Custom mode keeps its own page list and only picks the marks that fall on it: with
            // pages 2 and 5 chosen and marks on 2 and 7, output_ stays 2, 5 and marked_ is 2. Mark
            // mode instead builds output_ from the pages whose marks are not empty.
            if (params_.page == ExportHandwritingPages::custom && !output_.contains(page)) continue;
            if (page < 1 || page > pageCount || noteData_.checkMarkPageEmpty(markPath, page)) continue;
            if (params_.page == ExportHandwritingPages::mark) output_ << page;
            marked_ << page;
        }
        renderMarks(markPath);
    }
    if (output_.isEmpty()) {
        ALog(QStringLiteral("ExportUtils exportByPath() no pages to export"), ALogMode::error);
        provider_.clearMuPDF();
        return false;
    }

    if (!cloneOutput(QStringLiteral("mark_temp"))) return false;
    if (hasMark) _loadHightlight(markPath);
    if (!pngs_.empty()) stampMarks();
    saveWithLinks();
    send(100, QString(), ExportDialogType::progress);
    send(100, params_.dst, ExportDialogType::success);
    return true;
}

// Pictures and sizes are stored by source page number, counted from 1, while the provider counts
// from 0. Each rendering blocks until its file is ready, and a cancel is looked for after each
// one.
void ExportRun::renderMarks(const QString& markPath) {
    const QString cacheDir = utils::exportCacheDir();
    inbox_.checkpoint();
    device_ = noteData_.getFileCreateDevice(markPath);
    for (int page : std::as_const(marked_)) {
        const pdf_engine::OriginalSize size = provider_.getOriginalSize(page - 1);
        sizes_[page] = {size.width, size.height};
        QCoro::Task<QString> rendering = noteData_.bitmapSaveAsPng(cacheDir, markPath, page, device_,
                                                                   size.width > size.height, params_.color);
        pngs_[page] = QCoro::waitFor(std::move(rendering));
        inbox_.checkpoint();
    }
}

void ExportRun::stampMarks() {
    const bool osprey = device_ == kOspreyDevice;
    const double ratio = osprey ? double(DeviceSize::ospreyWidth) / DeviceSize::ospreyHeight
                                : double(DeviceSize::kestrelWidth) / DeviceSize::kestrelHeight;
    const int count = static_cast<int>(pngs_.size());
    int k = 0;
    for (int page : std::as_const(marked_)) {
        ++k;
        // With more than 50 marked pages the document is saved and loaded again before each
        // fiftieth picture: 120 pages give segments at 50 and 100, while exactly 50 give none.
        if (count > kSegmentPages && k % kSegmentPages == 0) {
            const QString segment = temporary(utils::getExportPath2(params_.src));
            // Tells the destructor to remove the segment folder as well.
            segmented_ = true;
            provider_.save(segment);
            provider_.clearMuPDF();
            inbox_.pause(kSegmentPause);
            if (!provider_.loadDocument(segment)) throw IwError(QStringLiteral("cannot open the segment ") + segment);
        }
        const int position = static_cast<int>(output_.indexOf(page));
        const auto [width, height] = sizes_[page];
        // Margins that bring the page to the device's ratio. If the ratio were 0.75, a 600 by 1000
        // page would need 750 of width, so horizontal is 75; a 900 by 1000 page would need 1200 of
        // height, so vertical is 100. Landscape pages compare height to width instead.
        double horizontal = 0, vertical = 0;
        if (width <= height) {
            if (width / height > ratio) vertical = (width / ratio - height) / 2;
            else if (width / height < ratio) horizontal = (height * ratio - width) / 2;
        } else {
            if (height / width > ratio) horizontal = (height / ratio - width) / 2;
            else if (height / width < ratio) vertical = (width * ratio - height) / 2;
        }
        // The remainder keeps its sign in C++, so 360 is added to bring it into 0 to 359: -90
        // becomes 270.
        const int rotation = ((provider_.getRotate(position) % 360) + 360) % 360;
        // The boxes are unrotated: on a quarter-turned page the margins trade places.
        const bool turned = rotation == 90 || rotation == 270;
        const int repairWidth = static_cast<int>(turned ? vertical : horizontal);
        const int repairHeight = static_cast<int>(turned ? horizontal : vertical);
        if (!password_.isEmpty() && provider_.needsPassword()) provider_.authenticatePassword(password_);
        provider_.addBitmap(pngs_[page], position, repairWidth, repairHeight);
        // Climbs to 98, leaving 100 for the end of exportMarked(): four pictures report 32, 54, 76
        // and 98.
        send(10 + 88 * k / count, QString(), ExportDialogType::mark, position + 1);
    }
}

bool ExportRun::_clonePagesToTemp(const QString& tempPath, const QString& listText) {
    const bool cloned = pdf_engine::pdfCloneWithPages(tempPath, params_.src, listText, password_);
    const bool exists = QFileInfo::exists(tempPath);
    // Looked at before the result, so a cancelled run stops as cancelled instead of being logged
    // as a failed clone.
    inbox_.checkpoint();
    if (cloned && exists) return true;
    ALog(QStringLiteral("ExportUtils clone pages failed tempPath=") + tempPath + QStringLiteral(" exists=") +
             (exists ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(" pages=") + listText +
             QStringLiteral(" hasPassword=") + (password_.isEmpty() ? QStringLiteral("false") : QStringLiteral("true")),
         ALogMode::error);
    return false;
}

bool ExportRun::_loadDocumentOrFail(const QString& path, const QString& tag) {
    if (provider_.loadDocument(path)) return true;
    ALog(QStringLiteral("ExportUtils loadDocument failed tag=") + tag + QStringLiteral(" path=") + path, ALogMode::error);
    provider_.clearMuPDF();
    return false;
}

// Keys are source page indexes counted from 0, and each record is moved to its position in the
// output: with output_ 3, 5 the key "4" means page 5, so bean.page becomes 1. Pages that are not
// exported are skipped. Text that is not valid JSON makes parse() throw, which ends the export
// with false.
void ExportRun::_loadHightlight(const QString& markPath) {
    const QString text = noteData_.loadHighlightinfo(markPath);
    if (text.isEmpty() || text == QLatin1String("none")) return;
    const nlohmann::ordered_json records = nlohmann::ordered_json::parse(text.toStdString());
    if (!records.is_object()) return;
    for (const auto& [key, list] : records.items()) {
        bool number = false;
        const int index = QString::fromStdString(key).toInt(&number);
        if (!number || !output_.contains(index + 1) || !list.is_array()) continue;
        for (const auto& record : list) {
            DocumentAnnotationBean bean = DocumentAnnotationBean::fromJson(record);
            bean.page = static_cast<int>(output_.indexOf(index + 1));
            provider_.loadAnnotations(bean);
        }
    }
}

// Loads the source to read its links, then the link-step file, which is the document loaded on
// return. The map is keyed by source page index from 0, and a page repeated in output_ is read
// once.
std::map<int, QList<JumpLink>> ExportRun::readLinks(const QString& linkStepPath) {
    std::map<int, QList<JumpLink>> links;
    if (!openFile(params_.src, true)) throw IwError(QStringLiteral("cannot open the source for its links"));
    const int chapterCount = provider_.getChapterCount();
    for (int page : std::as_const(output_)) {
        if (links.contains(page - 1)) continue;
        links[page - 1] = pdfPageLinks(provider_, page - 1, chapterCount);
    }
    provider_.clearMuPDF();
    if (!openFile(linkStepPath, true)) throw IwError(QStringLiteral("cannot open the link-step copy"));
    return links;
}

void ExportRun::writeLinks(const std::map<int, QList<JumpLink>>& links) {
    // Every output page whose source page has links loses what the clone carried, so each link
    // is made once, at the page's first position (a repeated page gets none).
    for (int position = 0; position < output_.size(); ++position) {
        const auto found = links.find(output_[position] - 1);
        if (found != links.end() && !found->second.isEmpty()) provider_.deleteLinks(position);
    }
    for (const auto& [index, pageLinks] : links) {
        if (pageLinks.isEmpty()) continue;
        const int position = static_cast<int>(output_.indexOf(index + 1));
        const bool marked = marked_.contains(index + 1);
        const pdf_engine::OriginalSize size = provider_.getOriginalSize(position);
        for (JumpLink link : pageLinks) {
            // From a source page number to an output position, or -1 when the target is not
            // exported: with output_ 4, 9 a link to page 9 gets 1.
            link.toPage = static_cast<int>(output_.indexOf(link.toPage));
            // The page may have grown around its content when the handwriting was added, so the
            // link moves by half the difference: from 600 to 750 wide, both x values shift by 75.
            if (marked && size.width != link.width) {
                link.x0 += (size.width - link.width) / 2;
                link.x1 += (size.width - link.width) / 2;
            }
            if (marked && size.height != link.height) {
                link.y0 += (size.height - link.height) / 2;
                link.y1 += (size.height - link.height) / 2;
            }
            // Web links stay whatever toPage says. A jump to a page that is not exported is
            // dropped, and the other jumps lose their uri and keep only the new position.
            if (!isWebUri(link.uri)) {
                if (link.toPage == -1) continue;
                link.uri.clear();
            }
            provider_.createLink(position, link);
        }
    }
}

}  // namespace iw::document
