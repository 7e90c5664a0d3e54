#pragma once
// SearchLogic: the controller of the search page. It searches every file under the six root
// folders by name (0), keyword (1), five-star mark (2), recognised handwriting (3) or text box
// (4), collects the hits, sorts them and holds the page's grouping and order. The note-file
// library is reached only through NoteCalls, each call on a NoteLib worker. Every search has a
// generation: results, counts and the end of an older search are dropped once the type changed
// or a new search began. UI thread only.

#include "file_explorer/bean/recognition_text_helper.h"
#include "file_explorer/file_entity.h"
#include "file_explorer/file_order.h"
#include "file_explorer/search/name_keys.h"
#include "file_explorer/search/note_lib.h"

#include "lib_base/dependency_registry.h"

#include <note_ffi/bean/catalog_records.h>
#include <note_ffi/bean/page_records.h>

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace iw::file_explorer {

// The note-file library calls the searches make (the bindings' by default; tests wrap them).
// Called on worker threads.
struct NoteCalls {
    std::function<QString(const QString&)> getNoteVersion;
    std::function<int(const QString&)> updageCheck;
    std::function<bool(const QString&)> verifyFileUseful;
    std::function<QList<KeywordInfo>(const QString&)> getKeywordList;
    std::function<QList<PageOrienInfo>(const QString&)> getFiveStars;
    std::function<int(const QString&)> fetchTotalPageNumOfNote;
    std::function<int(const QString&)> fetchFileRecognType;
    std::function<QString(const QString&, int)> fetchPageId;
    std::function<int(const QString&, const QString&, int)> fetchPageRecognStatus;
    std::function<QString(const QString&, const QString&, int)> fetchPageRecognText;
    std::function<QList<TextBox>(const QString&, int)> getFilePageTextboxInfo;
};
NoteCalls defaultNoteCalls();

// Notes and marks of this version or older are not read.
inline const QString kOldestUnreadVersion = QStringLiteral("IW_FILE_VER_20200008");
// The library accepts the file as a readable note or mark file (its version, updateCheck and
// verifyFileUseful); an error of a call gives false.
bool checkNoteFile(const NoteCalls& calls, const QString& path);

struct SearchResult {
    enum class Kind { name, keyword, star, recognition, textBox };
    Kind kind = Kind::name;
    // The file of the hit: for a hit in a mark file, its document.
    FileEntity file;
    int page = 0;  // from 1; 0 for a name hit
    QString keyword{};
    QString text{};  // the text box's whole text
    std::optional<PageResult> pageResult{};
    // Distinguishes keyword hits from one another.
    quint64 serial = 0;
    // The grouping key of the "page" grouping.
    QString getGroupId() const;
};

enum SearchType { byName = 0, byKeyword = 1, byStar = 2, byText = 3, byTextBox = 4 };

class SearchLogic final : public QObject, public Lifecycle {
    Q_OBJECT
public:
    explicit SearchLogic(NoteCalls calls = defaultNoteCalls());
    ~SearchLogic() override;

    const std::optional<std::vector<SearchResult>>& searchResults() const { return searchResults_; }
    int searchType() const { return searchType_; }
    const std::optional<QString>& selectedExt() const { return selectedExt_; }
    void setSelectedExt(std::optional<QString> ext);
    const QString& inputText() const { return inputText_; }
    void setInputText(const QString& text);
    int searchedFiles() const { return searchedFiles_; }
    bool isSearching() const { return isSearching_; }
    std::optional<SortBy> sortBy() const { return sortBy_; }
    bool isAsc() const { return isAsc_; }
    const QString& groupBy() const { return groupBy_; }
    NoteLib& noteLib() { return *noteLib_; }

    // Ignored while a search runs.
    void search(const QString& query);
    void changeSearchType(int type);
    void toggleSort();
    void toggleOrderType(SortBy sort);
    void toggleGroup(const QString& group);
    void onReady() override;
    void onClose() override;

signals:
    void changed();

private:
    QCoro::Task<> searchFile(QString query, int generation);
    // The kept file's hits, computed on a worker; none when the file gives nothing.
    QCoro::Task<std::optional<std::vector<SearchResult>>> searchOne(FileEntity file, QString q, int type);
    void sortList();
    void endSearch(int generation);

    NoteCalls calls_;
    std::unique_ptr<NoteLib> noteLib_;
    std::optional<std::vector<SearchResult>> searchResults_;
    int searchType_ = byName;
    std::optional<QString> selectedExt_;
    QString inputText_;
    int searchedFiles_ = 0;
    bool isSearching_ = false;
    std::optional<SortBy> sortBy_;
    bool isAsc_ = true;
    QString groupBy_ = QStringLiteral("file");
    int generation_ = 0;
    quint64 serial_ = 0;
    NameKeys nameKeys_;  // of the names searches found
};

}  // namespace iw::file_explorer
