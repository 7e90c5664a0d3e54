#pragma once
// The request of one annotated-document export, and its map form, the copy that crosses into
// the export worker. The cancel flag stays with the caller and is not in the map; the map holds
// the password, so it is never logged.

#include "lib_base/ui/observable_bool.h"
#include "plugin_note/activity/export/export_options.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace iw::document {

struct ExportParams {
    QString src;
    QString dst;  // already free: the caller made it unique
    plugin_note::ExportHandwritingPages page = plugin_note::ExportHandwritingPages::all;
    plugin_note::ExportHandwritingColor color = plugin_note::ExportHandwritingColor::original;
    QList<int> exportPages;  // from 1, in output order (custom only)
    QPointer<ui::ObservableBool> cancelled;
    std::optional<QString> exportPassword;

    // Keys "src", "dst", "page", "color", "exportPages", "exportPassword" (absent without one).
    QVariantMap toMap() const;
    static ExportParams fromMap(const QVariantMap& map);
};

}  // namespace iw::document
