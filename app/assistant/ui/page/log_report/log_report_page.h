#pragma once
// The log report page ("/logReport"): the entries of the log folder (made when missing), in
// listing order, each with a button that shows the file in the file manager; the list follows
// the folder's changes while shown. "db" shows the user's database file ("inkwarden.db" when
// an unconverted one is there, else "en_inkwarden.db"); "dbclear" empties the table
// mobile_inkwarden_sqlite_info without asking. Fixed texts. UI thread only.

#include <QFileSystemWatcher>
#include <QStringList>
#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace iw::assistant {

class LogReportLogic {};

class LogReportPage : public QWidget {
    Q_OBJECT
public:
    explicit LogReportPage(QWidget* parent = nullptr);
    ~LogReportPage() override;

    // The log folder, made with its parents; empty when it cannot be made.
    static QString logPath();
    // The database file "db" offers for the signed-in user (or "default").
    static QString databaseFile();

    const QStringList& names() const { return names_; }
    // The share buttons, in row order.
    const QList<QPushButton*>& rowButtons() const { return rowButtons_; }
    QPushButton* dbButton() const { return db_; }
    QPushButton* dbClearButton() const { return dbClear_; }
    // "init directory error", "error", or empty while the list shows.
    QString bodyMessage() const;

private:
    void list();

    QString folder_;
    QFileSystemWatcher watcher_;
    QStringList names_;
    QList<QPushButton*> rowButtons_;
    QPushButton* db_ = nullptr;
    QPushButton* dbClear_ = nullptr;
    QLabel* message_ = nullptr;
    QWidget* rows_ = nullptr;
    QVBoxLayout* rowColumn_ = nullptr;
};

}  // namespace iw::assistant
