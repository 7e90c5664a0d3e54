#pragma once
// How the sync compares the paths it keeps in its records. A record path is relative to the
// sync root and "\" separates its segments on every platform ("Note\Work\plan.note"). Two rule
// sets exist: Windows (ASCII letters compared without case, "/" read as "\") and Linux (exact,
// only "\" separates), the one in use here. Paths on disk are a separate matter (PathRules of
// the sync-folder code); the disk boundary is in sync_paths.h.

#include <QString>
#include <QStringList>

namespace iw::file_sync {

class RecordPathRules {
public:
    virtual ~RecordPathRules() = default;

    // The path with every separator written as "\".
    virtual QString separated(const QString& path) const = 0;
    virtual bool equals(const QString& a, const QString& b) const = 0;
    // inner lies strictly below outer, compared by whole segments.
    virtual bool isWithin(const QString& inner, const QString& outer) const = 0;
    // Absolute: starts with a separator of either kind (or a drive letter on Windows).
    virtual bool isAbsolute(const QString& path) const = 0;
    virtual bool isCaseSensitive() const = 0;

    // Segment work common to both sets, on separated() text.
    QStringList segments(const QString& path) const;
    QString dirname(const QString& path) const;   // "" for a single segment
    QString basename(const QString& path) const;
    QString join(const QString& folder, const QString& name) const;  // name alone for an empty folder
};

class LinuxRecordPathRules final : public RecordPathRules {
public:
    QString separated(const QString& path) const override { return path; }
    bool equals(const QString& a, const QString& b) const override { return a == b; }
    bool isWithin(const QString& inner, const QString& outer) const override;
    bool isAbsolute(const QString& path) const override;
    bool isCaseSensitive() const override { return true; }
};

class WindowsRecordPathRules final : public RecordPathRules {
public:
    QString separated(const QString& path) const override;
    bool equals(const QString& a, const QString& b) const override;
    bool isWithin(const QString& inner, const QString& outer) const override;
    bool isAbsolute(const QString& path) const override;
    bool isCaseSensitive() const override { return false; }
};

// The rules in use: Linux unless a test installed others.
const RecordPathRules& recordPathRules();
// Installs rules (nullptr restores the Linux ones). The caller keeps ownership. UI thread only.
void setRecordPathRules(const RecordPathRules* rules);

}  // namespace iw::file_sync
