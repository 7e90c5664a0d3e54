#pragma once
// A toast card like ui::ToastCard whose rich text ends with a link: the error icon inline, the
// message and a blank, then the link text underlined under a hand pointer. The text shows at
// most 15 lines; a longer message is cut with an ellipsis so the link stays visible.

#include <QTextDocument>
#include <QWidget>

#include <functional>

namespace iw::sync_base {

class LinkToastCard : public QWidget {
    Q_OBJECT
public:
    LinkToastCard(const QString& message, const QString& linkText, std::function<void()> action, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QRect cardRect() const;
    // The plain text shown (after any cut), and where the link lies in widget coordinates.
    QString shownText() const { return document_.toPlainText(); }
    QRect linkRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setContent(const QString& message);
    int lineCount() const;
    QSize cardSizeFor(int widgetWidth) const;
    QPointF textOrigin() const;
    bool overLink(const QPointF& widgetPoint) const;

    QString linkText_;
    std::function<void()> action_;
    mutable QTextDocument document_;
};

}  // namespace iw::sync_base
