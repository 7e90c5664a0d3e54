#pragma once
// What the readers' side-panel controllers share. Each reader has three controllers (contents,
// keywords, annotations) found or made through their class's static get(); the registry calls
// onReady once, which runs the panel's loader with isLoading true for its duration, so a panel
// loads once per opened document. The reader removes its controllers when it closes. The
// controllers own the panels' state; the views only draw it. UI thread only.

#include "document/doc/bean/toc_info.h"

#include "lib_base/dependency_registry.h"
#include "lib_base/guarded_context.h"
#include "note_ffi/bean/catalog_records.h"

#include <QList>
#include <QObject>
#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <memory>

namespace iw::document {

class BaseController : public QObject, public Lifecycle {
    Q_OBJECT
public:
    bool isLoading() const { return isLoading_; }

signals:
    // Any state of the controller changed; the views rebuild.
    void changed();

protected:
    // Runs the loader under isLoading, with the panel's log lines before and after (none when
    // logName is empty): isLoading is set, then makeLoader starts the loader's task.
    template <class MakeLoader>
    void startLoader(MakeLoader makeLoader, const QString& logName) {
        beginLoading(logName);
        startDetached(finishLoader(makeLoader(), logName));
    }
    void beginLoading(const QString& logName);
    QCoro::Task<> finishLoader(QCoro::Task<> running, QString logName);
    void setIsLoading(bool value);

    // The registered controller of the class, made and registered when there is none.
    template <class Controller>
    static std::shared_ptr<Controller> getOrPut() {
        DependencyRegistry& registry = DependencyRegistry::instance();
        if (registry.isRegistered<Controller>()) return registry.find<Controller>();
        return registry.put(std::make_shared<Controller>());
    }

private:
    bool isLoading_ = false;
};

// Keywords of a mark file grouped by page and by text; texts compare by UTF-16 code unit.
class MarkKeywordController : public BaseController {
    Q_OBJECT
public:
    const QList<KeywordInfo>& keywordList() const { return keywordList_; }
    const std::map<int, QList<KeywordInfo>>& pageGroups() const { return pageGroups_; }
    const std::map<QString, QList<KeywordInfo>>& keywordGroups() const { return keywordGroups_; }

    void appendKeyword(const KeywordInfo& keyword);
    // Orders keywordList by page (true) or by text; the groups stay as they are.
    void sortKeywordList(bool byPage);

protected:
    // The reader's running loader, then the groups; errorLog: the error-level line of the page
    // groups' keys (none when empty).
    QCoro::Task<> thenGroup(QCoro::Task<> running, QString errorLog);

private:
    void group(const QString& errorLog);

    QList<KeywordInfo> keywordList_;
    std::map<int, QList<KeywordInfo>> pageGroups_;
    std::map<QString, QList<KeywordInfo>> keywordGroups_;
};

class MarkTocController : public BaseController {
    Q_OBJECT
public:
    const QList<TocInfo>& tocList() const { return tocList_; }
    void appendToc(const TocInfo& entry);

private:
    QList<TocInfo> tocList_;
};

class MarkAnnotationController : public BaseController {
    Q_OBJECT
public:
    bool onlyFiveStar() const { return onlyFiveStar_; }
    void setOnlyFiveStar(bool value);

protected:
    using BaseController::setIsLoading;

private:
    bool onlyFiveStar_ = false;
};

}  // namespace iw::document
