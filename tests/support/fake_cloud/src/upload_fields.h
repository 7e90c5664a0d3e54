#pragma once
// What both syncs' upload applications answer, from UploadModel: the kinds, the store's fields
// (an S3 PUT of the key signed here, or the OSS credentials), a private cloud's addresses.

#include "fake_cloud/fake_cloud.h"

namespace iw::test::fake_cloud {

// The HTTP date of now, the server time the transfers sign with.
std::string httpDateNow();
// "fileServer" (left out when empty), "apiServer", "innerName", "url" with an S3 store's
// "s3Authorization" and "xamzDate", the OSS fields, and on a private cloud its form and chunk
// addresses.
Json uploadApplicationFields(const UploadModel& settings, const std::string& key, const std::string& innerName);

}  // namespace iw::test::fake_cloud
