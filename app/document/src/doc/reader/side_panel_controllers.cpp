/*
 * Holds the lists behind the reader's side panels and emits changed() when a list, the loading
 * flag or the five-star filter changes. A load is announced by beginLoading() and awaited by
 * finishLoader(), which switches the flag off again. For keywords, thenGroup() waits for a task
 * and then builds the groups by page and by text.
 */
#include "document/doc/reader/side_panel_controllers.h"

#include "lib_base/alog.h"

#include <QPointer>

#include <algorithm>

namespace iw::document {
namespace {

bool byPageOrder(const KeywordInfo& a, const KeywordInfo& b) { return a.page < b.page; }
bool byTextOrder(const KeywordInfo& a, const KeywordInfo& b) { return a.keyword < b.keyword; }

}  // namespace

void BaseController::beginLoading(const QString& logName) {
    if (!logName.isEmpty()) ALog(logName + QStringLiteral(" onReady()"));
    setIsLoading(true);
}

QCoro::Task<> BaseController::finishLoader(QCoro::Task<> running, QString logName) {
    // The controller may be deleted while the task runs; the guard turns null then, and no member
    // is touched after the wait.
    QPointer<BaseController> self(this);
    try {
        co_await running;
    } catch (const std::exception& error) {
        if (self) ALog(logName + QStringLiteral(" onReady() error: ") + QString::fromUtf8(error.what()), ALogMode::error);
    }
    if (!self) co_return;
    setIsLoading(false);
    if (!logName.isEmpty()) ALog(logName + QStringLiteral(" onReady() end"));
}

void BaseController::setIsLoading(bool value) {
    if (value == isLoading_) return;
    isLoading_ = value;
    emit changed();
}

void MarkKeywordController::appendKeyword(const KeywordInfo& keyword) {
    keywordList_.append(keyword);
    emit changed();
}

// The sort is stable: keywords that share a page, or a text, keep the order they had before.
void MarkKeywordController::sortKeywordList(bool byPage) {
    std::stable_sort(keywordList_.begin(), keywordList_.end(), byPage ? byPageOrder : byTextOrder);
    emit changed();
}

QCoro::Task<> MarkKeywordController::thenGroup(QCoro::Task<> running, QString errorLog) {
    QPointer<MarkKeywordController> self(this);
    co_await running;
    if (self) group(errorLog);
}

// Puts each keyword into a page group sorted by text and a text group sorted by page. The list
// itself ends in text order, with equal texts in page order because the page sort ran first: (b,
// 2), (a, 3), (a, 1) becomes (a, 1), (a, 3), (b, 2).
void MarkKeywordController::group(const QString& errorLog) {
    std::stable_sort(keywordList_.begin(), keywordList_.end(), byPageOrder);
    for (const KeywordInfo& keyword : keywordList_) {
        QList<KeywordInfo>& group = pageGroups_[keyword.page];
        group.append(keyword);
        std::stable_sort(group.begin(), group.end(), byTextOrder);
    }
    if (!errorLog.isEmpty()) {
        QStringList pages;
        for (const auto& [page, group] : pageGroups_) pages << QString::number(page);
        ALog(errorLog + QStringLiteral("(") + pages.join(QStringLiteral(", ")) + QStringLiteral(")"), ALogMode::error);
    }
    std::stable_sort(keywordList_.begin(), keywordList_.end(), byTextOrder);
    for (const KeywordInfo& keyword : keywordList_) {
        QList<KeywordInfo>& group = keywordGroups_[keyword.keyword];
        group.append(keyword);
        std::stable_sort(group.begin(), group.end(), byPageOrder);
    }
    emit changed();
}

void MarkTocController::appendToc(const TocInfo& entry) {
    tocList_.append(entry);
    emit changed();
}

void MarkAnnotationController::setOnlyFiveStar(bool value) {
    if (value == onlyFiveStar_) return;
    onlyFiveStar_ = value;
    emit changed();
}

}  // namespace iw::document
