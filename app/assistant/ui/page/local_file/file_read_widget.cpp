#include "assistant/ui/page/local_file/file_read_widget.h"

#include "assistant/common/file_utils.h"

#include <QFile>
#include <QLabel>
#include <QMimeDatabase>
#include <QPlainTextEdit>
#include <QStringDecoder>
#include <QVBoxLayout>

namespace iw::assistant {

FileReadWidget::Kind FileReadWidget::kindOf(const QString& path) {
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    if (type.name().startsWith(QLatin1String("text/"))) return Kind::text;
    if (isImage(path) || path.toLower().endsWith(QLatin1String(".svg"))) return Kind::picture;
    return Kind::fallback;
}

QString FileReadWidget::readText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("error:") + file.errorString();
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return QStringLiteral("error:") + QStringLiteral("the file is not UTF-8 text");
    return text;
}

FileReadWidget::FileReadWidget(const QString& path, QWidget* fallback, QWidget* parent) : QWidget(parent), kind_(kindOf(path)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    switch (kind_) {
    case Kind::text: {
        text_ = readText(path);
        auto* view = new QPlainTextEdit(text_);
        view->setReadOnly(true);
        view->setFrameShape(QFrame::NoFrame);
        layout->addWidget(view);
        delete fallback;
        break;
    }
    case Kind::picture: {
        auto* picture = new QLabel();
        picture->setObjectName(QStringLiteral("picture"));
        picture->setAlignment(Qt::AlignCenter);
        picture->setPixmap(QPixmap(path));
        layout->addWidget(picture);
        delete fallback;
        break;
    }
    case Kind::fallback:
        layout->addWidget(fallback, 0, Qt::AlignCenter);
        break;
    }
}

}  // namespace iw::assistant
