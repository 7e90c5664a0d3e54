#pragma once
// What the compare of one local row with its server record decides, and which side keeps a
// unique attribute that two knowledge bases claim. Log texts "CompareResult.cloudAdd",
// "ConflictResolution.keepLocal".

#include <QString>

namespace iw::knowledge_base {

// cloud… changes the server from the local row (and may then change the row); local… changes
// the local table from the server record.
enum class CompareResult { noChange, cloudDelete, cloudUpdate, cloudAdd, localAdd, localUpdate, localDelete };

enum class ConflictResolution { keepLocal, keepServer };

QString logText(CompareResult result);
QString logText(ConflictResolution resolution);

}  // namespace iw::knowledge_base
