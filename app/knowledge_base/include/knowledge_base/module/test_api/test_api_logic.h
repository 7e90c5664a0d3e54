#pragma once
// The controller of the summary API test page: its own summary API client, and the text of the
// last call that ended. Each test clears the text, makes one call with fixed values and shows
// its prefix and the answer, or its failure prefix and the error. Overlapping calls each clear
// the text first; the last one to end stays. UI thread only.

#include "knowledge_base/sync/core/net_repository.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace iw::knowledge_base {

// One button of the page: its label, the texts put before an answer and before an error, and
// the call, answering the answer's text.
struct ApiTest {
    QString label;
    QString success;
    QString failure;
    std::function<QCoro::Task<QString>(NetRepository& net)> call;
};

class TestApiLogic : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString resultText READ resultText NOTIFY resultTextChanged)
public:
    explicit TestApiLogic(QObject* parent = nullptr);

    // The sixteen tests in the page's order.
    static const std::vector<ApiTest>& tests();
    // Runs tests()[index]; completes when its text is set.
    QCoro::Task<> run(std::size_t index);

    const QString& resultText() const { return resultText_; }

    // The upload application's JSON text with every credential field masked.
    static QString maskedUploadAnswer(const ApplyUploadAnswer& answer);

signals:
    void resultTextChanged();

private:
    void setResultText(QString text);

    std::shared_ptr<NetRepository> net_ = std::make_shared<NetRepository>();
    QString resultText_;
};

}  // namespace iw::knowledge_base
