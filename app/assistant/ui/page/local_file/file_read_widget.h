#pragma once
// Shows a local file by its kind: a "text/" MIME type (by extension) as its UTF-8 text, or
// "error:" and the reason when the bytes are not UTF-8 or cannot be read; a picture (.jpg,
// .jpeg, .png, .gif, .bmp or .svg, any case) as the image; anything else as the fallback.
// UI thread only.

#include <QWidget>

namespace iw::assistant {

class FileReadWidget : public QWidget {
    Q_OBJECT
public:
    enum class Kind { text, picture, fallback };

    FileReadWidget(const QString& path, QWidget* fallback, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    // The text shown for a text file.
    const QString& text() const { return text_; }

    static Kind kindOf(const QString& path);
    // The file's text, or "error:" and the reason.
    static QString readText(const QString& path);

private:
    Kind kind_;
    QString text_;
};

}  // namespace iw::assistant
