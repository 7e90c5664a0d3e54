#pragma once
// The XML of the store protocol. The body of the merge request, byte for byte:
//   <CompleteMultipartUpload>
//     <Part>
//       <PartNumber>1</PartNumber>
//       <ETag>"…"</ETag>
//     </Part>
//   </CompleteMultipartUpload>
// lines joined by line feeds, no declaration, no final line feed. ETags stay exactly as the
// store sent them (quotes included); only "&", "<" and ">" are escaped.

#include "oss_client/oss_part.h"

#include <QByteArray>

namespace iw::oss {

QByteArray mergeBody(const std::vector<OssPart>& parts);
// The text of the first element of that name in an XML answer, or an empty text.
QString xmlElementText(const QString& xml, const QString& element);

}  // namespace iw::oss
