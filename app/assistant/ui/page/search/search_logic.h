#pragma once
// The cloud file search's controller: the results, the hint shown without any, and the last
// ten searched terms (oldest first) kept under "searchHistory" in the sign-in store. A search
// saves its term, waits one second on the process clock, then asks "file/list/search"; the
// answer that arrives last fills the results, a failed request leaves them. UI thread only.

#include "assistant/model/bean/file_list_beans.h"
#include "lib_base/dependency_registry.h"

#include <QObject>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <vector>

namespace iw::assistant {

class SearchLogic : public QObject, public Lifecycle {
    Q_OBJECT
public:
    static constexpr int kHistoryLimit = 10;

    const std::vector<FileEntity>& results() const { return results_; }
    const QString& hint() const { return hint_; }
    const QStringList& history() const { return history_; }
    bool showHistory() const { return showHistory_; }

    void onReady() override;
    void inputText(const QString& text);
    QCoro::Task<> search(QString text);
    void saveSearchHistory(const QString& term);
    void clearHistory();

signals:
    void changed();

private:
    std::vector<FileEntity> results_;
    QString hint_;
    QStringList history_;
    bool showHistory_ = true;
};

}  // namespace iw::assistant
