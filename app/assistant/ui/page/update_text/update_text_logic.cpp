#include "assistant/ui/page/update_text/update_text_logic.h"

namespace iw::assistant {

UpdateTextLogic::UpdateTextLogic(const QVariant& arguments) : args_(arguments.toMap()) {}

std::optional<int> UpdateTextLogic::maxLength() const {
    const QVariant value = args_.value(QStringLiteral("maxLength"));
    if (value.isNull()) return std::nullopt;
    return value.toInt();
}

std::optional<QString> UpdateTextLogic::hint() const {
    const QVariant value = args_.value(QStringLiteral("hint"));
    if (value.isNull()) return std::nullopt;
    return value.toString();
}

void UpdateTextLogic::setTextLength(int length) {
    if (length == textLength_) return;
    textLength_ = length;
    emit textLengthChanged(length);
}

bool UpdateTextLogic::accepts(const QString& text) const {
    const int minimum = validMinLength();
    return minimum <= 0 || text.size() >= minimum;
}

}  // namespace iw::assistant
