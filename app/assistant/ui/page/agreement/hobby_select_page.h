#pragma once
// "/hobbySelect": the eight interests as a grid of round-ticked tiles in the assistant page
// frame, ticked as the route argument lists them ("2,5"; keys outside the table are kept).
// "Save" closes the route with the ticked keys (a QStringList in the order they were ticked);
// leaving it otherwise gives no result. The page registers its HobbySelectLogic (no state)
// while it exists. UI thread only.

#include "lib_base/dependency_registry.h"

#include <QObject>
#include <QStringList>
#include <QWidget>

#include <vector>

class QCheckBox;
class QPushButton;

namespace iw::assistant {

class HobbySelectLogic : public QObject, public Lifecycle {
    Q_OBJECT
};

class HobbySelectPage : public QWidget {
    Q_OBJECT
public:
    explicit HobbySelectPage(const QString& argument, QWidget* parent = nullptr);
    ~HobbySelectPage() override;

    const QStringList& ticked() const { return ticked_; }
    const std::vector<QCheckBox*>& tiles() const { return tiles_; }
    QPushButton* saveButton() const { return save_; }

private:
    QStringList ticked_;
    std::vector<QCheckBox*> tiles_;
    QPushButton* save_;
};

}  // namespace iw::assistant
