#pragma once
// The text edit page's controller: its arguments ("title", "initText", "maxLength", "hint",
// "validMinLength") and the current text's length. UI thread only.

#include <QObject>
#include <QVariantMap>

#include <optional>

namespace iw::assistant {

class UpdateTextLogic : public QObject {
    Q_OBJECT
public:
    // arguments: the route's map; anything else counts as an empty map.
    explicit UpdateTextLogic(const QVariant& arguments);

    const QVariantMap& args() const { return args_; }
    QString title() const { return args_.value(QStringLiteral("title")).toString(); }
    QString initText() const { return args_.value(QStringLiteral("initText")).toString(); }
    std::optional<int> maxLength() const;
    std::optional<QString> hint() const;
    int validMinLength() const { return args_.value(QStringLiteral("validMinLength"), 0).toInt(); }

    int textLength() const { return textLength_; }
    void setTextLength(int length);
    // Whether the text may be saved: always without a minimum, else at least that long.
    bool accepts(const QString& text) const;

signals:
    void textLengthChanged(int length);

private:
    QVariantMap args_;
    int textLength_ = 0;
};

}  // namespace iw::assistant
