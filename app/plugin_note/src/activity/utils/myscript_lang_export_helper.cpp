/*
 * Tells the user that a recognition language pack is missing and, if they agree, opens the
 * language page through FileOpenServiceFactory. Both entry points are coroutines that finish after
 * the dialog has been answered.
 */
#include <plugin_note/activity/utils/myscript_lang_export_helper.h>

#include <plugin_note/activity/dialogs/tips_dialogs.h>

#include <core/clock.h>
#include <lib_base/file_open_service_factory.h>
#include <lib_base/translation.h>
#include <lib_base/ui/dialog_presenter.h>

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotimer.h>

#include <chrono>

namespace iw::plugin_note::MyScriptLangExportHelper {
namespace {

using namespace std::chrono_literals;

// Resumes once the frame being handled now has been drawn.
QCoro::Task<> endOfFrame() { co_await QCoro::sleepFor(0ms); }

}  // namespace

// The code is taken by value because the coroutine outlives the caller's statement.
QCoro::Task<> showLangPackMissingDialogForLang(QString code, QWidget* parent) {
    const QString name = displayLangName(code);
    // Chosen before the first suspension, while the active window is still the one the request
    // came from. QPointer turns null if that window is destroyed during the waits.
    QPointer<QWidget> host(parent ? parent : QApplication::activeWindow());
    co_await endOfFrame();
    if (QApplication::activeModalWidget()) {
        // Gives a modal dialog that is still open time to close. It waits once and then goes on,
        // even if the dialog is still there.
        QCoro::Task<> waiting = clock().sleep(300ms);
        co_await std::move(waiting);
    }
    auto* dialog = new TwoButtonTipsDialog(iw::tr(QStringLiteral("assistant_alert_title_hint")),
                                           iw::trArgs(QStringLiteral("assistant_recognition_lang_reinstall_hint"), {name}),
                                           tipsConfirmColor,
                                           {.cancelText = iw::tr(QStringLiteral("txt_cancel")),
                                            .confirmText = iw::tr(QStringLiteral("assistant_recognition_lang_reinstall_action"))});
    QCoro::Task<std::optional<bool>> showing = ui::showDialog(host, dialog, ui::Dismissible::No);
    const std::optional<bool> answer = co_await std::move(showing);
    // Stops both on a refusal and when the dialog ended without an answer.
    if (answer != true) co_return;
    co_await endOfFrame();
    FileOpenServiceFactory::instance().callFunc(QStringLiteral("openAdapter"), QVariant(QStringLiteral("/languageTest")));
}

QCoro::Task<> showLangPackMissingDialog(QWidget* parent) {
    QCoro::Task<> showing = showLangPackMissingDialogForLang(resolveExportLang(), parent);
    co_await std::move(showing);
}

}  // namespace iw::plugin_note::MyScriptLangExportHelper
