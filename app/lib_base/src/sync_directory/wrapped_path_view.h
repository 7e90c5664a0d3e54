#pragma once
// A path that wraps anywhere (paths have no spaces to break at), followed on its last line by
// an optional action widget, the way an inline element follows text; when the last line has
// no room left, the action starts a line of its own.

#include <QTextLayout>
#include <QWidget>

namespace iw::detail {

class WrappedPathView : public QWidget {
public:
    static constexpr int kActionGap = 4;

    // Takes ownership of the action, which may be null.
    WrappedPathView(const QString& path, QWidget* action, QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Lines the path takes at the current width.
    int lineCount() const { return layout_.lineCount(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Placement {
        int height = 0;
        QPoint action;
    };
    // Lays the path out within the width and says where the action goes.
    Placement place(int width) const;

    QWidget* action_;
    mutable QTextLayout layout_;
};

}  // namespace iw::detail
