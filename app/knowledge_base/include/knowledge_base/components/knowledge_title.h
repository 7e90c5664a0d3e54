#pragma once
// The title of a knowledge toolbar: the text on one line at 20 px, cut in the middle with "…"
// when it does not fit; a click calls onTap.

#include <QLabel>

#include <functional>

namespace iw::knowledge_base {

class KnowledgeTitle final : public QLabel {
    Q_OBJECT
public:
    KnowledgeTitle(const QString& text, std::function<void()> onTap, QWidget* parent = nullptr);
    const QString& fullText() const { return fullText_; }
    QSize minimumSizeHint() const override;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();

    QString fullText_;
    std::function<void()> onTap_;
};

}  // namespace iw::knowledge_base
