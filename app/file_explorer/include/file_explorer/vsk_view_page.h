#pragma once
// "/vskView": the preview picture kept inside a ".vsk" drawing document (the row "thumbnail"
// of its table `config`), under a bar titled with the file's name. The document is read as an
// immutable, read-only database, so neither it nor a journal beside it is ever written.

#include <QByteArray>
#include <QLabel>
#include <QString>
#include <QWidget>

#include <optional>

namespace iw::file_explorer {

// The picture bytes; none when the file is missing, not a database, has no table `config` or
// no such row.
std::optional<QByteArray> readVskThumbnail(const QString& path);

class VskViewPage : public QWidget {
    Q_OBJECT
public:
    explicit VskViewPage(QString path, QWidget* parent = nullptr);

    QLabel* title() const { return title_; }
    QLabel* body() const { return body_; }
    bool loaded() const { return loaded_; }

signals:
    void previewLoaded();

private:
    void showPreview(const std::optional<QByteArray>& bytes);

    QLabel* title_ = nullptr;
    QLabel* body_;
    bool loaded_ = false;
};

}  // namespace iw::file_explorer
