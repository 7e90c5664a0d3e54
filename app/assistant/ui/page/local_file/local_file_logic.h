#pragma once
// The local file page's controller: the route argument (a path), the path once it is known to
// exist and the title text, the recording of the file in the recent files, and the upload of
// the file into a cloud folder picked with the folder picker. UI thread only.

#include <QObject>
#include <QString>

#include <optional>

namespace iw::assistant {

class LocalFileLogic : public QObject {
    Q_OBJECT
public:
    explicit LocalFileLogic(std::optional<QString> argumentPath) : argumentPath_(std::move(argumentPath)) {}

    const std::optional<QString>& filePath() const { return filePath_; }
    // The file's base name, or the whole argument when no file is there.
    const QString& fileName() const { return fileName_; }

    // The argument's path when a file is there, recorded in the recent files with its size (the
    // recording runs on); none for an empty argument or a missing file.
    std::optional<QString> initFilePath();
    // Opens the folder picker from the page; a picked folder gets an upload of the file.
    void saveFile(QWidget* page);

private:
    std::optional<QString> argumentPath_;
    std::optional<QString> filePath_;
    QString fileName_;
};

}  // namespace iw::assistant
