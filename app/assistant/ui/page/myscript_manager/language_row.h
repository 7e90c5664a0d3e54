#pragma once
// One row of the handwriting language pages: the native name over the translated label (or a
// progress bar in its place while the pack downloads), and a trailing element at the right. A
// tap on the row runs its tap action, when it has one. Also the icon buttons the rows use.

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QToolButton;

namespace iw::assistant {

struct LanguageRowFields {
    QString title{};
    QString subtitle{};
    std::optional<double> progress{};  // 0.0 to 1.0: a progress bar instead of the subtitle
    QWidget* trailing = nullptr;       // the row takes ownership
    std::function<void()> onTap{};
};

class LanguageRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinimumHeight = 60;

    explicit LanguageRow(LanguageRowFields fields, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return title_; }
    QLabel* subtitleLabel() const { return subtitle_; }
    QProgressBar* progressBar() const { return progress_; }
    QWidget* trailing() const { return trailing_; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> onTap_;
    QLabel* title_ = nullptr;
    QLabel* subtitle_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QWidget* trailing_ = nullptr;
};

// A flat button showing one of the package's icons ("ic_delete.svg", say) at the size.
QToolButton* iconButton(const QString& iconName, int size, std::function<void()> onClick);

// A thin line between rows.
QWidget* rowDivider();

}  // namespace iw::assistant
