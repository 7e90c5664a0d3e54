/*
 * Writes the given JSON to a temporary file, names it in INKWARDEN_CONFIG and reloads AppConfig,
 * then unsets the variable and reloads again on destruction.
 */
#pragma once
// Points AppConfig at a configuration file of the test for the fixture's life.

#include "lib_base/app_config.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

namespace iw::test {

class ScopedConfigFile {
public:
    explicit ScopedConfigFile(const QByteArray& json) {
        path_ = dir_.path() + QStringLiteral("/inkwarden_tandro.json");
        QFile file(path_);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(json);
        // Closing flushes the text, so the reload below reads the whole file.
        file.close();
        setenv("INKWARDEN_CONFIG", QFile::encodeName(path_).constData(), 1);
        AppConfig::reload();
    }
    ~ScopedConfigFile() {
        unsetenv("INKWARDEN_CONFIG");
        AppConfig::reload();
    }
    const QString& path() const { return path_; }

private:
    QTemporaryDir dir_;
    QString path_;
};

}  // namespace iw::test
