#pragma once
// The offer to move the to-dos and digests kept while signed out (user "default") into the
// account that signed in. It runs once per sign-in ("mergeTodo"): 2 s after it starts it reads
// the offline to-do database and app database; with anything there it shows the to-do tab and
// asks; on "Merge" the task rows and then the group rows go to the account's to-do data source
// through their JSON form, the knowledge bases and entries into its knowledge store, the
// offline tables are emptied and the to-do page reloads and syncs. Both offline databases are
// closed in every path, an error included, before the error passes on. UI thread only.

#include "calendar/data/calendar_database.h"
#include "calendar/data/db_datasource.h"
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
    // The to-do database of a user folder.
    std::function<std::shared_ptr<calendar::CalendarDatabase>(const QString& userFolder)> openTodo;
    // The account's to-do data source: the registered one, else none (the merge then opens the
    // current user's database for itself and closes it after).
    std::function<std::shared_ptr<calendar::DBDatasource>()> registeredTodo;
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
