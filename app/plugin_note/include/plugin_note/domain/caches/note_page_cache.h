#pragma once
// The layer images of the pages around the shown one and the rendered page-style backgrounds
// of a note window, and the serial queue their loads go through. UI thread only.
//
// Image records are shared with the callers that asked for them: disposing a page, evicting a
// style or clearing the cache drops the cache's references only, so a page on screen keeps
// every bitmap it holds.

#include <plugin_note/common/queue/task_queue.h>
#include <plugin_note/domain/entities/layer_data.h>

#include <lib_base/dependency_registry.h>

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace iw::note {

using SharedLayerImage = std::shared_ptr<LayerImageData>;

struct NotePage {
    QList<LayerData> layerList;               // a copy made when the page was cached
    QList<SharedLayerImage> layerImageList;   // the very records handed to the caller

    // Lets go of the page's records; the records themselves stay with whoever holds them.
    void dispose();
};

class NotePageCache : public Lifecycle {
public:
    std::optional<NotePage> getNotePage(int pageNum) const;
    // Caches the page (an older entry of the same page is disposed); once 4 or more pages are
    // cached, only those within 2 of `pageNum` stay.
    void addNotePage(int pageNum, NotePage page);
    void recycleNotePage(int pageNum);

    // `key` is the style name, "_" and the style's MD5. At most three entries; the oldest
    // added goes first, lookups do not change the order.
    SharedLayerImage getBgStyle(const QString& key) const;
    void addBgStyle(const QString& key, SharedLayerImage record);

    // Empties both maps; the queue and totalPageNum stay.
    void clear();
    // Counts the clears: a preload planned before the last one (for the note open then) is
    // dropped, so no page of a previous note lands among the pages of the next.
    std::uint64_t generation() const noexcept { return generation_; }

    // The cached page numbers and style keys, oldest first.
    QList<int> pageNumbers() const;
    QStringList styleKeys() const;

    TaskQueue taskQueue;
    int totalPageNum = 0;  // set when a note is opened

private:
    std::uint64_t generation_ = 0;
    std::vector<std::pair<int, NotePage>> pages_;                // in insertion order
    std::vector<std::pair<QString, SharedLayerImage>> bgStyles_;  // in insertion order
};

}  // namespace iw::note
