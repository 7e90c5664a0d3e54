#pragma once
// "/fileViewPage": a file no viewer of this program shows. The bar's share action hands the
// file to its default application; the body says the kind is not supported.

#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QWidget>

namespace iw::file_explorer {

class FileReaderPage : public QWidget {
    Q_OBJECT
public:
    explicit FileReaderPage(QString path, QWidget* parent = nullptr);

    QPushButton* shareAction() const { return share_; }
    QLabel* body() const { return body_; }

private:
    QString path_;
    QPushButton* share_;
    QLabel* body_;
};

}  // namespace iw::file_explorer
