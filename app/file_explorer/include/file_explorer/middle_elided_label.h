#pragma once
// A one-line text that loses its middle ("…") when it is wider than the label.

#include <QString>
#include <QWidget>

namespace iw::file_explorer {

class MiddleElidedLabel : public QWidget {
    Q_OBJECT
public:
    explicit MiddleElidedLabel(QString text, QWidget* parent = nullptr);
    const QString& text() const { return text_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

}  // namespace iw::file_explorer
