/*
 * Builds the LSAN_OPTIONS value for a child: the caller's suppression files and a rule of its own
 * are joined into one file in the folder, and the other options are kept.
 */
#include "sync_soak/child_leak_rules.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <stdexcept>

namespace iw::test {

QString writeChildLeakRules(const QString& folder) {
    const QString options = qEnvironmentVariable("LSAN_OPTIONS");
    QByteArray rules = "leak:libcrypto\n";
    QStringList kept;
    for (const QString& option : options.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (!option.startsWith(QLatin1String("suppressions="))) {
            kept << option;
            continue;
        }
        // "suppressions=" is 13 characters long, so the rest is the path; a file that cannot be
        // opened adds no rules.
        QFile own(option.mid(13));
        if (own.open(QIODevice::ReadOnly)) rules += own.readAll() + '\n';
    }
    QFile file(QDir(folder).filePath(QStringLiteral("lsan.supp")));
    if (!file.open(QIODevice::WriteOnly) || file.write(rules) != rules.size()) throw std::runtime_error("cannot write the leak rules");
    kept << QStringLiteral("suppressions=") + file.fileName();
    return kept.join(QLatin1Char(':'));
}

}  // namespace iw::test
