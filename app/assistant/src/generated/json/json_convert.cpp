#include "assistant/generated/json/json_convert.h"

#include "assistant/model/bean/account_beans.h"
#include "assistant/model/bean/device_entity.h"
#include "assistant/model/bean/drive_beans.h"
#include "assistant/model/bean/file_list_beans.h"

namespace iw::assistant {

// The order is the one in which array payloads try the element types.
JsonConvert::JsonConvert() {
    convertFuncMap.add<AvatarUploadResult>();
    convertFuncMap.add<BindStatusResultEntity>();
    convertFuncMap.add<DeviceEntity>();
    convertFuncMap.add<SendFeedbackInfoRequest>();
    convertFuncMap.add<UploadLogFileApplyResponse>();
    convertFuncMap.add<CapacityResultEntity>();
    convertFuncMap.add<DownloadResultEntity>();
    convertFuncMap.add<FileListResultEntity>();
    convertFuncMap.add<FileEntity>();
    convertFuncMap.add<FileQueryEntity>();
    convertFuncMap.add<FoldListResultEntity>();
    convertFuncMap.add<FolderEntity>();
    convertFuncMap.add<NoteToPdfResultEntity>();
    convertFuncMap.add<NoteToPngResultEntity>();
    convertFuncMap.add<NoteToPngPage>();
    convertFuncMap.add<RecycleListResultEntity>();
    convertFuncMap.add<RecycleListResultRecycleFileVOList>();
    convertFuncMap.add<SearchResultEntity>();
    convertFuncMap.add<UploadApplyResultEntity>();
    convertFuncMap.add<FileServerResultFileServerList>();
    convertFuncMap.add<FileServerResultEntity>();
    convertFuncMap.add<LoginResultEntity>();
    convertFuncMap.add<RandomCodeEntity>();
    convertFuncMap.add<RecognitionFileEntity>();
    convertFuncMap.add<LoginParamsEntity>();
    convertFuncMap.add<MailValidCodeParamsEntity>();
    convertFuncMap.add<RegisterParamsEntity>();
    convertFuncMap.add<SmsLoginParamsEntity>();
    convertFuncMap.add<SmsValidCodeParamsEntity>();
    convertFuncMap.add<SimpleEntity>();
    convertFuncMap.add<SimpleResult>();
    convertFuncMap.add<SimpleVoList>();
    convertFuncMap.add<UserInfoEntity>();
    convertFuncMap.add<ValidCodeResultEntity>();
    convertFuncMap.add<VersionUpgradeEntity>();
    convertFuncMap.add<SynchronizeStartResponse>();
    convertFuncMap.add<ListFolderResponse>();
    convertFuncMap.add<Entry>();
    convertFuncMap.add<ListFolderRequest>();
    convertFuncMap.add<RenameRequest>();
    convertFuncMap.add<RenameResponse>();
    convertFuncMap.add<UpdateServerResponse>();
    convertFuncMap.add<FileModifyResponse>();
    convertFuncMap.add<MetadataBean>();
    convertFuncMap.add<UploadFileApplyResponse>();
    convertFuncMap.add<UploadFileFinishResponse>();
    convertFuncMap.add<GetS3AuthRequest>();
    convertFuncMap.add<GetS3AuthResponse>();
    convertFuncMap.add<CreateMultipartUploadResult>();
    convertFuncMap.add<CompleteMultipartUploadResult>();
    convertFuncMap.add<CompleteMultipartUpload>();
    convertFuncMap.add<CompleteMultipartPart>();
    convertFuncMap.add<AddFileResponse>();
    convertFuncMap.add<QueryResponse>();
}

}  // namespace iw::assistant
