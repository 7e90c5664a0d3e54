#pragma once
// The offer to move the to-dos and digests kept while signed out (user "default") into the
// account that signed in. It runs once per sign-in ("mergeTodo"): 2 s after it starts it reads
// the offline to-do store and app database; with anything there it shows the to-do tab and
// asks; on "Merge" the tasks and groups go to the account's to-do source through their JSON
// form, the knowledge bases and entries into its knowledge store, the offline stores are
// emptied and the to-do page reloads and syncs. Both offline stores are closed in every path,
// an error included, before the error passes on. UI thread only.

#include "calendar/todo_store.h"
#include "lib_base/database/app_database.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <vector>

namespace iw::shell {

struct OfflineKnowledge {
    std::vector<db::KnowledgeBaseData> bases;
    std::vector<db::KnowledgeData> entries;
};

// Where the offer reads and writes; start-up's sources unless a test installs its own.
struct MergeSources {
    std::shared_ptr<calendar::TodoStore> todo;
    db::DatabaseSettings databaseSettings;
    // Reads every base and entry of the offline app database.
    std::function<QCoro::Task<OfflineKnowledge>(const db::AppDatabase& offline)> readKnowledge;
};

class MergeDataUtil {
public:
    static void setSources(MergeSources sources);
    static MergeSources standardSources();

    static QCoro::Task<> showMergeDialog();
};

}  // namespace iw::shell
