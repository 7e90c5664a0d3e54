#pragma once
// A dialog whose screen is not built yet: it names the dialog and lists what it was given, so
// that opening it can be seen and tested. Its close button closes it without a result.

#include <QDialog>
#include <QString>
#include <QVariantMap>

namespace iw::ui {

class StandInDialog : public QDialog {
    Q_OBJECT
public:
    StandInDialog(QString dialogName, QVariantMap values, QWidget* parent = nullptr);

    const QString& dialogName() const { return dialogName_; }
    const QVariantMap& values() const { return values_; }

private:
    QString dialogName_;
    QVariantMap values_;
};

}  // namespace iw::ui
