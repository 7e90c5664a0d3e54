#pragma once
// The rule for knowledge base names.

#include <QString>

namespace iw::knowledge_base::file_utils {

// False for a name holding one of \ / : * ? " < > | or beginning with a full stop.
bool checkFileName(const QString& name);

}  // namespace iw::knowledge_base::file_utils
