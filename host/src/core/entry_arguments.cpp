/*
 * Decodes the program's arguments and joins them into the one line a second start sends; main also
 * looks at the first decoded argument to tell a secondary window from a main start.
 */
#include "host_core/entry_arguments.h"

#include "core/log_sink.h"

#include <QStringDecoder>

namespace iw::host {

QStringList entryArguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        // A new decoder for each argument, so an error in one does not mark the next.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString argument = decoder(QByteArrayView(argv[i]));
        if (decoder.hasError()) argument.clear();
        arguments << argument;
    }
    return arguments;
}

QString handOverText(const QStringList& arguments) {
    QStringList quoted;
    for (const QString& argument : arguments) {
        if (argument.contains(QLatin1Char('"'))) {
            logToSink(QStringLiteral("hand-over: an argument holding a double quote left out: ") + argument, ALogMode::warning);
            continue;
        }
        // An empty argument still gives a pair of quotes, so it keeps its place in the line.
        quoted << QLatin1Char('"') + argument + QLatin1Char('"');
    }
    return quoted.join(QLatin1Char(' '));
}

}  // namespace iw::host
