#pragma once
// The name keys of the search results, each made once by the interface locale's collator and
// kept for the next searches, which mostly list the same names: a search makes its hits' keys
// as they arrive, while the UI thread waits for the next listing, so the sort at its end makes
// few, and a re-sort of the same list makes none. At most kNameKeyLimit are kept. UI thread only.

#include "file_explorer/file_order.h"

#include <QHash>
#include <QString>

#include <memory>

namespace iw::file_explorer {

inline constexpr qsizetype kNameKeyLimit = 50'000;

class NameKeys {
public:
    // The key of the name, made at the first ask; throws when the text codec is not ready.
    const NameKey& key(const QString& name);
    // Makes the key now if the collator can be had; a later key() reports the failure.
    void prepare(const QString& name);
    // Drops the keys once the interface locale is not the one they were made by.
    void keepToLocale();

private:
    void clear();

    QString locale_;
    std::unique_ptr<FileNameComparator> maker_;
    QHash<QString, NameKey> keys_;
    bool makerFailed_ = false;
};

}  // namespace iw::file_explorer
