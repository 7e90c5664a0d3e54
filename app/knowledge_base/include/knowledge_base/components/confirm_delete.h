#pragma once
// The knowledge screens' delete confirmation: the message dialog with the text and a delete
// button on the error colour; true only when that button closed it.

#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;

namespace iw::knowledge_base {

QCoro::Task<bool> confirmDelete(QWidget* parent, QString text);

}  // namespace iw::knowledge_base
