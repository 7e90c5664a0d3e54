/*
 * Runs a link check against the time-out of the loading mask and turns whichever ends first into
 * the caller's result. checkLink shows the mask with the failing side attached, reads the
 * arguments, starts the check detached and waits for the race to be decided. Both sides share
 * ownership of the race, so the loser can still finish after checkLink has ended.
 */
#include "link_check.h"

#include "core/iw_error.h"
#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"
#include "plugin_note/common/utils/easy_loading_ext.h"

#include <QObject>
#include <QVariantMap>
#include <qcoro/qcorosignal.h>

#include <optional>

namespace iw::shell {
namespace {

// The first of the check and the time-out to end decides the answer.
class LinkCheckRace final : public QObject {
    Q_OBJECT
public:
    bool settled() const { return settled_; }
    const std::optional<QVariantMap>& answer() const { return answer_; }
    const QString& error() const { return error_; }

    void succeed(QVariantMap answer) {
        if (!settle()) return;
        // Stored before the signal, because a waiter may resume inside the emit and read it at
        // once.
        answer_ = std::move(answer);
        emit decided();
    }
    void fail(QString message) {
        if (!settle()) return;
        error_ = std::move(message);
        emit decided();
    }

signals:
    void decided();

private:
    // True for the first caller only: exchange hands back the earlier value, false the first time
    // and true from then on.
    bool settle() { return !std::exchange(settled_, true); }

    bool settled_ = false;
    std::optional<QVariantMap> answer_;
    QString error_;
};

std::optional<QString> textField(const QVariantMap& map, const char* key) {
    const auto found = map.constFind(QString::fromLatin1(key));
    if (found == map.cend() || found->typeId() != QMetaType::QString) return std::nullopt;
    return found->toString();
}

std::optional<int> integerField(const QVariantMap& map, const char* key) {
    const auto found = map.constFind(QString::fromLatin1(key));
    if (found == map.cend()) return std::nullopt;
    const int type = found->typeId();
    // No conversion is attempted: the double 3.0 and the text "3" both give none, although toInt
    // could read them.
    if (type != QMetaType::Int && type != QMetaType::LongLong && type != QMetaType::UInt && type != QMetaType::ULongLong)
        return std::nullopt;
    return found->toInt();
}

QCoro::Task<> runCheck(std::shared_ptr<LinkCheckRace> race, std::shared_ptr<note::CheckLinkUseCase> useCase,
                       note::CheckLinkParams params, ConsolePrinter print) {
    QCoro::Task<note::Result<note::CheckLinkResponse>> checking = useCase->call(std::move(params));
    const note::Result<note::CheckLinkResponse> result = co_await std::move(checking);
    // A late result leaves before dismiss, which is static and names no particular mask, and
    // before anything is printed.
    if (race->settled()) co_return;
    note::EasyLoadingExt::dismiss();
    if (result.isValue()) {
        const note::CheckLinkResponse& answer = result.valueRef();
        print(QStringLiteral("checkLinkUseCase complete ") + answer.notePath + QLatin1Char(' ') + QString::number(answer.pageNum));
        race->succeed({{QStringLiteral("linkFilePath"), answer.notePath}, {QStringLiteral("destPageNum"), answer.pageNum}});
    } else {
        print(QStringLiteral("checkLinkUseCase error ") + result.failureRef().message());
        race->fail(result.failureRef().message());
    }
}

}  // namespace

QCoro::Task<QVariant> checkLink(QVariant argument, std::shared_ptr<note::CheckLinkUseCase> useCase, ConsolePrinter print) {
    const auto race = std::make_shared<LinkCheckRace>();
    note::EasyLoadingExt::showTimeOut([race] { race->fail(iw::tr(QStringLiteral("to_do_the_link_target_no_exist"))); },
                                      iw::tr(QStringLiteral("to_do_loading")));
    const QVariantMap map = argument.toMap();
    const auto filePath = textField(map, "filePath");
    const auto fileId = textField(map, "fileId");
    const auto page = integerField(map, "page");
    const auto pageId = textField(map, "pageId");
    if (!filePath || !fileId || !page || !pageId)
        throw IwError(QStringLiteral("checkLinkUseCase needs filePath, fileId, pageId as text and page as an integer"));
    startDetached(runCheck(race, std::move(useCase), note::CheckLinkParams{.filePath = *filePath, .fileId = *fileId, .page = *page, .pageId = *pageId}, std::move(print)));
    // A race settled before this point has already emitted its signal, so waiting for it now would
    // never end.
    if (!race->settled()) co_await qCoro(race.get(), &LinkCheckRace::decided);
    // Only succeed sets an answer; without one the race ended in fail, whose message becomes the
    // exception.
    if (race->answer()) {
        QVariant answer = *race->answer();
        co_return answer;
    }
    throw IwError(race->error());
}

}  // namespace iw::shell

#include "link_check.moc"
