#pragma once
// The installed-languages page's controller: the languages whose packs are installed (the
// built-ins first in their fixed order, then the others by native name), the chosen
// recognition language ("myScriptLanguage", "en_US" when unset or empty), and the deletion of
// downloaded packs. The list follows the "conf" folder's watch. UI thread only.

#include "assistant/ui/page/myscript_manager/installed_language_bean.h"
#include "assistant/ui/page/myscript_manager/installed_languages.h"
#include "lib_base/dependency_registry.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

namespace iw::assistant {

class LanguageTestLogic : public QObject, public Lifecycle, public std::enable_shared_from_this<LanguageTestLogic> {
    Q_OBJECT
public:
    const std::vector<InstalledLanguageBean>& installedList() const { return installedList_; }
    const QString& currentLanguage() const { return currentLanguage_; }

    void onReady() override;
    void onClose() override;

    QCoro::Task<> _listenInstalledList();
    void _getInstalledList(const QString& folder);
    // Stores the code as the recognition language.
    void selectIndex(const QString& code);
    // Deletes the row's pack ("conf/<code>.conf", then "resources/<code>/"); the shared
    // "resources/mul" stays. Nothing for a built-in language or a row that is not there.
    QCoro::Task<> delete_(int rowIndex);

    // The installed rows of these ".conf" codes: codes outside the language table are dropped.
    static std::vector<InstalledLanguageBean> orderedRows(const QStringList& codes);

signals:
    void listChanged();

private:
    std::vector<InstalledLanguageBean> installedList_;
    QString currentLanguage_;
    std::unique_ptr<ConfFolderWatch> installedWatch_;
    bool closed_ = false;
};

}  // namespace iw::assistant
