#include "new_sync/generated/json/json_convert.h"

#include "new_sync/msg/message_bean.h"
#include "new_sync/net/model/file_api_models.h"
#include "new_sync/net/model/upload_models.h"

namespace iw::file_sync {
// The order is the one in which list payloads try the element types.
JsonConvert::JsonConvert() : PackageRegistry(printToDebug) {
    convertFuncMap.add<MessageBean>();
    convertFuncMap.add<PrivateCloudPartInfo>();
    convertFuncMap.add<PrivateCloudPart>();
    convertFuncMap.add<FileModifyEntity>();
    convertFuncMap.add<FileModifyMetadata>();
    convertFuncMap.add<UserInfo>();
    convertFuncMap.add<UploadFileFinishEntity>();
    convertFuncMap.add<UploadFileApplyEntity>();
    convertFuncMap.add<SynchronizeStartEntity>();
    convertFuncMap.add<RenameEntityV3>();
    convertFuncMap.add<RenameEntriesVO>();
    convertFuncMap.add<RecycleListEntity>();
    convertFuncMap.add<RecycleListRecycleFileVOList>();
    convertFuncMap.add<QueryEntityV3>();
    convertFuncMap.add<QueryEntriesVO>();
    convertFuncMap.add<ListFolderEntity>();
    convertFuncMap.add<ListFolderEntries>();
    convertFuncMap.add<GetSpaceUsageEntity>();
    convertFuncMap.add<GetSpaceUsageAllocationVO>();
    convertFuncMap.add<GetS3AuthEntity>();
    convertFuncMap.add<DownloadEntity>();
    convertFuncMap.add<CapacityResultEntity>();
    convertFuncMap.add<BindStatusEntity>();
    convertFuncMap.add<BaseEntity>();
    convertFuncMap.add<AddFileEntity>();
    convertFuncMap.add<DownloadResponseEntityV3>();
    convertFuncMap.add<S3PartInfo>();
    convertFuncMap.add<S3Part>();
    convertFuncMap.add<CreateMultipartUploadResult>();
    convertFuncMap.add<CompleteMultipartUploadResult>();
    convertFuncMap.add<CompleteMultipartUpload>();
    convertFuncMap.add<CompleteMultipartPart>();
    convertFuncMap.add<UpdateServerResponse>();
    convertFuncMap.add<FileServerResultEntity>();
    convertFuncMap.add<FileServerResultFileServerList>();
}

}  // namespace iw::file_sync
