/*
 * Writes the XML body that completes an S3 multipart upload.
 */
#include "new_sync/net/model/upload_models.h"

namespace iw::file_sync {

QString CompleteMultipartUpload::toXml() const {
    QString xml = QStringLiteral("<CompleteMultipartUpload>");
    // Parts keep the order of cdList; S3 expects ascending part numbers, so the list must arrive
    // sorted.
    for (const CompleteMultipartPart& part : cdList.value_or(std::vector<CompleteMultipartPart>{})) {
        xml += QStringLiteral("<Part><PartNumber>") + part.PartNumber.value_or(QString()) + QStringLiteral("</PartNumber><ETag>") +
               part.ETag.value_or(QString()) + QStringLiteral("</ETag></Part>");
    }
    return xml + QStringLiteral("</CompleteMultipartUpload>");
}

}  // namespace iw::file_sync
