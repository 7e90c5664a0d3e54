#pragma once
// The dialogs of screens not built yet (the export page and the import dialog): their
// stand-ins, shown without waiting, name what they were given.

#include <QVariantMap>

class QWidget;

namespace iw::knowledge_base {

void showStandInDialog(QWidget* parent, const QString& name, const QVariantMap& values);

}  // namespace iw::knowledge_base
