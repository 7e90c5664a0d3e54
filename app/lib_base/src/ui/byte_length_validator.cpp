// The line-edit side of ByteLengthFormatter: a validator may rewrite the text and the caret,
// and QLineEdit runs it after every change.

#include "lib_base/ui/byte_length_formatter.h"

#include <QLineEdit>
#include <QValidator>

namespace iw::ui {
namespace {

class ByteLengthValidator final : public QValidator {
public:
    ByteLengthValidator(const ByteLengthFormatter& formatter, QObject* parent) : QValidator(parent), formatter_(formatter) {}

    State validate(QString& input, int& position) const override {
        const TextEditValue formatted = formatter_.formatEditUpdate({}, TextEditValue{input, position, position});
        if (formatted.text != input) {
            input = formatted.text;
            position = static_cast<int>(formatted.selectionEnd);
        }
        return Acceptable;
    }

private:
    ByteLengthFormatter formatter_;
};

}  // namespace

void attachByteLengthFormatter(QLineEdit* field, const ByteLengthFormatter& formatter) {
    field->setValidator(new ByteLengthValidator(formatter, field));
}

}  // namespace iw::ui
