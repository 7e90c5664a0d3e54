// A test driver: the program's window (its start-up, so MyApp with its route table, theme and
// app database, without the host's plugins) showing "/knowledge_base/take_photo", which no
// control of the program opens. It reports on stdout what
// a user would look for, in screen coordinates, each line beginning "iw-driver: " and sent again
// whenever it changes:
//   album <x> <y>                 the centre of the capture page's library button
//   picker focused <text>         the open file picker's focused field and what it holds
//   loading                       the glowing frame of a recognition run shows
//   sheet <x> <y> <w> <h>         the result sheet's text field (its box 16 inside), once it holds text
//   menu <x> <y>...               the centres of the open selection menu's items, in order
//   dialog <x> <y>                the new-entry dialog's confirm button
//   dialog closed                 the new-entry dialog went
// Test code only: the product has no such channel.

#include "navigation/navigator.h"

#include <inkwarden_tandro/guarded_application.h>
#include <inkwarden_tandro/main_com.h>
#include <knowledge_base/module/image_scan/ocr_loading_frame.h>
#include <knowledge_base/module/image_scan/text_select_area.h>
#include <knowledge_base/module/knowledge_edit/knowledge_edit_page.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include <iostream>
#include <map>

namespace {

void say(const QString& line) { std::cout << "iw-driver: " << line.toStdString() << std::endl; }

QString centreOf(const QWidget* widget) {
    const QPoint centre = widget->mapToGlobal(widget->rect().center());
    return QStringLiteral("%1 %2").arg(centre.x()).arg(centre.y());
}

// What one kind of report says now; empty while there is nothing to say.
QString describe(const QString& kind, QWidget* window) {
    using namespace iw::knowledge_base;
    if (kind == QLatin1String("album")) {
        auto* album = window->findChild<QWidget*>(QStringLiteral("albumButton"));
        return album && album->isVisible() ? centreOf(album) : QString();
    }
    if (kind == QLatin1String("picker")) {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* picker = qobject_cast<QFileDialog*>(widget);
            auto* field = picker && picker->isVisible() ? qobject_cast<QLineEdit*>(picker->focusWidget()) : nullptr;
            if (field) return QStringLiteral("focused ") + field->text();
        }
        return {};
    }
    if (kind == QLatin1String("loading")) {
        auto* frame = window->findChild<OcrLoadingFrame*>();
        return frame && frame->isVisible() ? QStringLiteral("on") : QString();
    }
    if (kind == QLatin1String("sheet")) {
        auto* area = window->findChild<TextSelectArea*>();
        if (!area || !area->isVisible() || area->text()->toPlainText().isEmpty()) return {};
        const QWidget* text = area->text();
        const QPoint origin = text->mapToGlobal(QPoint(0, 0));
        return QStringLiteral("%1 %2 %3 %4").arg(origin.x()).arg(origin.y()).arg(text->width()).arg(text->height());
    }
    if (kind == QLatin1String("menu")) {
        auto* area = window->findChild<TextSelectArea*>();
        if (!area || !area->openToolbar() || !area->openToolbar()->isVisible()) return {};
        QStringList centres;
        for (const QWidget* item : area->openToolbar()->items()) centres << centreOf(item);
        return centres.join(QLatin1Char(' '));
    }
    if (kind == QLatin1String("dialog")) {
        auto* dialog = window->findChild<KnowledgeEditPage*>();
        return dialog && dialog->isVisible() ? centreOf(dialog->confirmButton()) : QStringLiteral("closed");
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    iw::shell::GuardedApplication application(argc, argv);
    iw::shell::main_com({});
    bool pushed = false;
    std::map<QString, QString> said;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &application, [&] {
        iw::shell::Navigator* navigator = iw::shell::Navigator::withId(0);
        if (!navigator) return;
        if (!pushed) {
            pushed = true;
            navigator->push(QStringLiteral("/knowledge_base/take_photo"));
        }
        for (const QString& kind : {QStringLiteral("album"), QStringLiteral("picker"), QStringLiteral("loading"), QStringLiteral("sheet"), QStringLiteral("menu"),
                                    QStringLiteral("dialog")}) {
            const QString now = describe(kind, navigator->window());
            // The dialog's going is news only once it was there.
            if (now == said[kind] || (kind == QLatin1String("dialog") && now == QLatin1String("closed") && said[kind].isEmpty())) continue;
            said[kind] = now;
            if (!now.isEmpty()) say(kind + QLatin1Char(' ') + now);
        }
    });
    poll.start(50);
    const int status = application.exec();
    iw::shell::endProcess();
    return status;
}
