#pragma once
// PageList: a note window's observable list of page entries, in page order. Every insertion,
// removal and append tells the observers at once, so the page grid redraws intermediate states
// of a long edit; an append of a whole part is told once. Entries are found by identity
// (indexOf) or by entry equality (indexOfEqual). UI thread.

#include <plugin_note/domain/entities/page_info.h>

#include <QList>
#include <QObject>

namespace iw::note {

class PageList : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    int size() const { return int(entries_.size()); }
    bool isEmpty() const { return entries_.isEmpty(); }
    const SharedPageInfo& at(int index) const { return entries_.at(index); }
    const QList<SharedPageInfo>& entries() const { return entries_; }
    int indexOf(const SharedPageInfo& entry) const { return int(entries_.indexOf(entry)); }
    int indexOfEqual(const PageInfo& entry) const;

    void insert(int index, SharedPageInfo entry);
    SharedPageInfo takeAt(int index);
    void append(SharedPageInfo entry);
    void appendAll(const QList<SharedPageInfo>& entries);
    // Removes the entries from index on.
    void truncate(int index);
    void clear() { truncate(0); }

signals:
    void entriesInserted(int first, int count);
    void entriesRemoved(int first, int count);

private:
    QList<SharedPageInfo> entries_;
};

}  // namespace iw::note
