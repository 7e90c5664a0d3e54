#include "new_sync/file_compare/compare_matrix.h"

#include <QStringList>

namespace iw::file_sync {
namespace {

using db::FileEventType;

PlanStep step(PlanAction action) { return {action}; }
PlanStep download(CheckExisting check) { return {PlanAction::download, check}; }
PlanStep upload(CheckExisting check) { return {PlanAction::upload, check}; }
PlanStep nested(NestedId id) { return {PlanAction::nestedCloudTask, CheckExisting::no, id}; }

// The cells of one local row, by cloud change. both: a record and a cloud entry are present.
Plan createRow(FileEventType cloud, bool hasRecord) {
    switch (cloud) {
        case FileEventType::create: return {step(PlanAction::localCreate)};
        case FileEventType::delete_: return hasRecord ? Plan{upload(CheckExisting::yes)} : Plan{};
        case FileEventType::modify:
        case FileEventType::move:
        case FileEventType::moveModify:
        case FileEventType::noChange: return {step(PlanAction::nothing)};
        case FileEventType::cloudCopy: return {step(PlanAction::cloudCopy)};
        default: return {};
    }
}

Plan deleteRow(FileEventType cloud) {
    switch (cloud) {
        case FileEventType::create: return {step(PlanAction::localCreate)};
        case FileEventType::delete_: return {step(PlanAction::localDelete)};
        case FileEventType::modify: return {download(CheckExisting::no)};
        case FileEventType::move:
        case FileEventType::moveModify: return {download(CheckExisting::yes)};
        case FileEventType::noChange: return {step(PlanAction::cloudDelete)};
        case FileEventType::cloudCopy: return {step(PlanAction::cloudCopy)};
        default: return {};
    }
}

Plan modifyRow(FileEventType cloud, bool hasRecord, bool both) {
    switch (cloud) {
        case FileEventType::create: return {step(PlanAction::localCreate)};
        case FileEventType::delete_: return hasRecord ? Plan{upload(CheckExisting::yes)} : Plan{};
        case FileEventType::modify: return {step(PlanAction::modifyAndModify)};
        case FileEventType::move: return both ? Plan{step(PlanAction::localMove), upload(CheckExisting::no)} : Plan{};
        case FileEventType::moveModify:
            return both ? Plan{step(PlanAction::localMove), step(PlanAction::modifyAndModify)} : Plan{};
        case FileEventType::noChange: return {upload(CheckExisting::no)};
        case FileEventType::cloudCopy: return {step(PlanAction::cloudCopy)};
        default: return {};
    }
}

Plan moveRow(FileEventType cloud, bool hasRecord, bool hasCloudEntry, bool both) {
    switch (cloud) {
        case FileEventType::create: return {step(PlanAction::localCreate)};
        case FileEventType::delete_: return hasRecord ? Plan{upload(CheckExisting::yes)} : Plan{};
        case FileEventType::modify: return both ? Plan{step(PlanAction::cloudMove), download(CheckExisting::no)} : Plan{};
        case FileEventType::move: return {step(PlanAction::moveAndMove)};
        case FileEventType::moveModify:
            if (hasCloudEntry) return {step(PlanAction::moveAndMove), nested(NestedId::cloudEntryId)};
            return {step(PlanAction::moveAndMove)};
        case FileEventType::noChange: return both ? Plan{step(PlanAction::cloudMove)} : Plan{};
        case FileEventType::cloudCopy: return {step(PlanAction::cloudCopy)};
        default: return {};
    }
}

Plan moveModifyRow(FileEventType cloud, bool both) {
    switch (cloud) {
        case FileEventType::create: return {step(PlanAction::localCreate)};
        case FileEventType::delete_: return {upload(CheckExisting::yes)};
        case FileEventType::modify:
            return both ? Plan{step(PlanAction::cloudMove), step(PlanAction::modifyAndModify)} : Plan{};
        case FileEventType::move: return both ? Plan{step(PlanAction::moveAndMove), nested(NestedId::recordServerId)} : Plan{};
        case FileEventType::moveModify:
            if (both) return {step(PlanAction::moveAndMove), step(PlanAction::modifyAndModify)};
            return {step(PlanAction::moveAndMove)};
        case FileEventType::noChange: return both ? Plan{step(PlanAction::cloudMove), upload(CheckExisting::no)} : Plan{};
        case FileEventType::cloudCopy: return {step(PlanAction::cloudCopy)};
        default: return {};
    }
}

Plan noChangeRow(FileEventType cloud, bool both) {
    switch (cloud) {
        case FileEventType::create: return {step(PlanAction::localCreate)};
        case FileEventType::delete_: return {step(PlanAction::localDelete)};
        case FileEventType::modify: return {download(CheckExisting::no)};
        case FileEventType::move: return both ? Plan{step(PlanAction::localMove)} : Plan{};
        case FileEventType::moveModify:
            return both ? Plan{step(PlanAction::localMove), download(CheckExisting::no)} : Plan{step(PlanAction::nothing)};
        case FileEventType::noChange: return {step(PlanAction::nothing), step(PlanAction::synced)};
        case FileEventType::cloudCopy: return {step(PlanAction::cloudCopy)};
        default: return {};
    }
}

QString actionName(PlanAction action) {
    switch (action) {
        case PlanAction::nothing: return QStringLiteral("nothing");
        case PlanAction::synced: return QStringLiteral("synced");
        case PlanAction::localCreate: return QStringLiteral("localCreate");
        case PlanAction::download: return QStringLiteral("download");
        case PlanAction::upload: return QStringLiteral("upload");
        case PlanAction::localDelete: return QStringLiteral("localDelete");
        case PlanAction::cloudDelete: return QStringLiteral("cloudDelete");
        case PlanAction::localMove: return QStringLiteral("localMove");
        case PlanAction::cloudMove: return QStringLiteral("cloudMove");
        case PlanAction::moveAndMove: return QStringLiteral("moveAndMove");
        case PlanAction::modifyAndModify: return QStringLiteral("modifyAndModify");
        case PlanAction::cloudCopy: return QStringLiteral("cloudCopy");
        case PlanAction::nestedCloudTask: return QStringLiteral("nested");
    }
    return {};
}

}  // namespace

Plan matrixPlan(FileEventType local, FileEventType cloud, bool hasRecord, bool hasCloudEntry) {
    const bool both = hasRecord && hasCloudEntry;
    switch (local) {
        case FileEventType::create: return createRow(cloud, hasRecord);
        case FileEventType::delete_: return deleteRow(cloud);
        case FileEventType::modify: return modifyRow(cloud, hasRecord, both);
        case FileEventType::move: return moveRow(cloud, hasRecord, hasCloudEntry, both);
        case FileEventType::moveModify: return moveModifyRow(cloud, both);
        case FileEventType::noChange: return noChangeRow(cloud, both);
        default: return {};
    }
}

QString planStepText(const PlanStep& step) {
    QString text = actionName(step.action);
    if (step.action == PlanAction::download || step.action == PlanAction::upload) {
        text += step.check == CheckExisting::yes ? QStringLiteral("(check)") : QStringLiteral("(no check)");
    }
    if (step.action == PlanAction::nestedCloudTask) {
        text += step.nestedId == NestedId::cloudEntryId ? QStringLiteral("(entry)") : QStringLiteral("(record)");
    }
    return text;
}

}  // namespace iw::file_sync
