#pragma once
// The properties of one cloud file entry ("/fileDetail", the route argument a FileEntity):
// icon, name, format, size and the two times ("yyyy-MM-dd HH:mm:ss", local); a missing value
// reads "null". Without an argument the card is empty. It sends no request and registers its
// controller, which has no state. UI thread only.

#include "assistant/model/bean/file_list_beans.h"

#include <QStringList>
#include <QVariant>
#include <QWidget>

Q_DECLARE_METATYPE(iw::assistant::FileEntity)

namespace iw::assistant {

class FileDetailLogic {};

class FileDetailPage : public QWidget {
    Q_OBJECT
public:
    explicit FileDetailPage(const QVariant& arguments, QWidget* parent = nullptr);
    ~FileDetailPage() override;

    // The card's text rows, top to bottom (empty without an entry).
    const QStringList& lines() const { return lines_; }

    static QStringList detailLines(const FileEntity& entry);

private:
    QStringList lines_;
};

}  // namespace iw::assistant
