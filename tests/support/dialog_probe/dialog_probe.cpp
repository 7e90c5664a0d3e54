// Preloaded into the real program by the screen tests of its dialogs (LD_PRELOAD, with
// IW_DIALOG_PROBE_DIR naming a folder): a few times a second it looks for the program's shown
// dialog windows that the window system has exposed and writes each one's own render
// (QWidget::grab, which never reads the screen) as <window id>.png, with <window id>.txt
// holding its class name, "<x> <y> <width> <height>" of its inside in screen coordinates, the
// length of the text in its focused line edit (0 without one) and then its window title. Both
// files are replaced whole, so a reader never sees half of one. Test code only.

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QSaveFile>
#include <QTimer>
#include <QWindow>

namespace {

void writeWhole(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) file.commit();
}

void writeRenders(const QString& folder) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        if (!dialog || !dialog->isVisible() || !dialog->windowHandle() || !dialog->windowHandle()->isExposed()) continue;
        const QString stem = folder + QStringLiteral("/%1").arg(dialog->winId(), 0, 16);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        dialog->grab().toImage().save(&buffer, "PNG");
        writeWhole(stem + QStringLiteral(".png"), png);
        const QRect place(dialog->mapToGlobal(QPoint(0, 0)), dialog->size());
        const auto* field = qobject_cast<const QLineEdit*>(dialog->focusWidget());
        writeWhole(stem + QStringLiteral(".txt"), QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                                                      .arg(QLatin1String(dialog->metaObject()->className()))
                                                      .arg(place.x())
                                                      .arg(place.y())
                                                      .arg(place.width())
                                                      .arg(place.height())
                                                      .arg(field ? field->text().size() : 0)
                                                      .arg(dialog->windowTitle())
                                                      .toUtf8());
    }
}

void startProbe() {
    const QString folder = qEnvironmentVariable("IW_DIALOG_PROBE_DIR");
    if (folder.isEmpty() || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    QDir().mkpath(folder);
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, timer, [folder] { writeRenders(folder); });
    timer->start(300);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(startProbe)
