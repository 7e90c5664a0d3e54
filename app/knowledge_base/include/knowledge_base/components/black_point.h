#pragma once
// The mark of the option in force in a sort menu: a round dot of 5 by 5 in the primary colour.

#include <QWidget>

namespace iw::knowledge_base {

class BlackPoint final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 5;
    explicit BlackPoint(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace iw::knowledge_base
