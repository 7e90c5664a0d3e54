#pragma once
// A text link: the label underlined in the theme's primary colour, exactly as large as its
// text, so it can sit at the end of a line of text.

#include <QAbstractButton>

namespace iw::detail {

class LinkButton : public QAbstractButton {
public:
    explicit LinkButton(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace iw::detail
