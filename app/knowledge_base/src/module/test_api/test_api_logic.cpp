/*
 * Keeps a fixed table of API calls with their labels and message prefixes, and runs one of them by
 * its index. Each entry turns its own type of answer into JSON text, so run can treat them all
 * alike. The text or the error, behind its prefix, goes to resultText_, and a signal tells
 * listeners when it changes.
 */
#include "knowledge_base/module/test_api/test_api_logic.h"

#include "core/iw_error.h"
#include "lib_base/guarded_context.h"

#include <QPointer>

namespace iw::knowledge_base {
namespace {

template <class Record>
QString textOf(const Record& record) {
    return QString::fromStdString(record.toJson().dump());
}

// Wraps a call whose answer is a record of the summary API.
template <class Record>
std::function<QCoro::Task<QString>(NetRepository&)> recordCall(std::function<QCoro::Task<Record>(NetRepository&)> call) {
    // The captured call lives in this closure, not in the coroutine's frame, so the closure has to
    // be alive whenever it is read. run holds a copy of the entry across its wait.
    return [call = std::move(call)](NetRepository& net) -> QCoro::Task<QString> {
        QCoro::Task<Record> calling = call(net);
        const Record record = co_await std::move(calling);
        co_return textOf(record);
    };
}

}  // namespace

TestApiLogic::TestApiLogic(QObject* parent) : QObject(parent) {}

// Built once, on the first call. An entry's position is the index that run expects, so callers
// that number the entries have to keep this order.
const std::vector<ApiTest>& TestApiLogic::tests() {
    static const std::vector<ApiTest> all = [] {
        const auto entry = [](const char16_t* label, const char16_t* action, auto call) {
            // The action 查询摘要 gives the prefixes "查询摘要成功: " and "查询摘要失败: ". The label is separate,
            // since some entries word it differently.
            return ApiTest{QString::fromUtf16(label), QString::fromUtf16(action) + QStringLiteral("成功: "),
                           QString::fromUtf16(action) + QStringLiteral("失败: "), std::move(call)};
        };
        using N = NetRepository;
        // The entries send fixed sample values through the repository they are given; the delete
        // calls with an id, for example, ask for id 1.
        return std::vector<ApiTest>{
            entry(u"测试查询摘要", u"查询摘要", recordCall<QuerySummaryResponse>([](N& net) { return net.querySummaryById(1); })),
            entry(u"测试查询所有摘要", u"查询所有摘要", recordCall<QueryAllSummariesResponse>([](N& net) { return net.queryAllSummaries(); })),
            entry(u"测试查询所有摘要库", u"查询所有摘要库",
                  recordCall<QueryAllSummaryGroupsResponse>([](N& net) { return net.queryAllSummaryGroups(); })),
            entry(u"测试查询所有摘要MD5Hash", u"查询所有摘要MD5Hash",
                  recordCall<QuerySummaryHashResponse>([](N& net) { return net.querySummaryHash(); })),
            entry(u"测试查询所有标签", u"查询所有标签", recordCall<QueryAllSummaryTagsResponse>([](N& net) { return net.queryAllSummaryTags(); })),
            entry(u"测试新增摘要", u"新增摘要", recordCall<AddResponse>([](N& net) {
                      AddSummaryRequestBody body;
                      body.content = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
                      return net.addSummary(body);
                  })),
            entry(u"测试新增摘要库", u"新增摘要库", recordCall<AddResponse>([](N& net) {
                      return net.addSummaryGroup(QStringLiteral("test_md5"), QStringLiteral("测试摘要库"), QStringLiteral("test_unique_id"));
                  })),
            entry(u"测试新增摘要标签", u"新增摘要标签", recordCall<AddResponse>([](N& net) { return net.addSummaryTag(); })),
            entry(u"测试删除摘要", u"删除摘要", recordCall<ModifyResponse>([](N& net) { return net.deleteSummary(1); })),
            entry(u"测试删除摘要库", u"删除摘要库", recordCall<ModifyResponse>([](N& net) { return net.deleteSummaryGroup(1); })),
            entry(u"测试删除摘要标签", u"删除摘要标签", recordCall<ModifyResponse>([](N& net) { return net.deleteSummaryTag(); })),
            entry(u"测试修改摘要", u"更新摘要", recordCall<ModifyResponse>([](N& net) { return net.updateSummary(UpdateSummaryRequestBody{}); })),
            entry(u"测试修改摘要库", u"更新摘要库",
                  recordCall<UpdateSummaryGroupResponse>([](N& net) { return net.updateSummaryGroup(UpdateSummaryGroupRequestBody{}); })),
            entry(u"测试修改摘要标签", u"更新摘要标签", recordCall<ModifyResponse>([](N& net) { return net.updateSummaryTag(); })),
            entry(u"测试下载摘要文件", u"下载摘要文件", recordCall<DownloadSummaryResponse>([](N& net) { return net.downloadSummary(); })),
            entry(u"测试摘要文件上传申请", u"摘要文件上传申请", [](N& net) -> QCoro::Task<QString> {
                      // Does not use recordCall, whose textOf would print the credentials in this
                      // answer unmasked.
                      QCoro::Task<ApplyUploadAnswer> applying = net.applySummaryUpload(QStringLiteral("test_file.pdf"));
                      const ApplyUploadAnswer answer = co_await std::move(applying);
                      co_return maskedUploadAnswer(answer);
                  }),
        };
    }();
    return all;
}

QString TestApiLogic::maskedUploadAnswer(const ApplyUploadAnswer& answer) {
    // Masks a JSON copy, so the answer itself keeps its values. Missing and null fields stay as
    // they are, which still shows what was not sent: an accessKeyId of "abc" becomes "***", a null
    // securityToken stays null. A new credential field has to be added to the list to be masked.
    Json text = answer.record.toJson();
    for (const char* credential : {"accessKeyId", "accessKeySecret", "securityToken", "postAuthorization", "postAuthorization2",
                                   "putAuthorization", "putAuthorization2", "s3Authorization"}) {
        if (text.contains(credential) && !text.at(credential).is_null()) text[credential] = "***";
    }
    return QString::fromStdString(text.dump());
}

QCoro::Task<> TestApiLogic::run(std::size_t index) {
    // An index out of range throws here, outside the try, so it does not become a failure text.
    // The copies of the entry and the repository pointer keep both alive through the wait even if
    // this object goes.
    const ApiTest test = tests().at(index);
    const std::shared_ptr<NetRepository> net = net_;
    const QPointer<TestApiLogic> self(this);
    // Clearing first also makes a repeated, identical answer count as a change, so the signal is
    // sent again.
    setResultText(QString());
    QString text;
    try {
        QCoro::Task<QString> calling = test.call(*net);
        text = test.success + co_await std::move(calling);
    } catch (...) {
        text = test.failure + errorText(std::current_exception());
    }
    // The object may have been destroyed during the wait; everything before this uses locals only.
    if (self) setResultText(text);
}

void TestApiLogic::setResultText(QString text) {
    if (text == resultText_) return;
    resultText_ = std::move(text);
    emit resultTextChanged();
}

}  // namespace iw::knowledge_base
