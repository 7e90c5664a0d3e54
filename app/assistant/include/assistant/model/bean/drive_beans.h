/*
 * Gives the cloud drive's requests and answers a typed form, as structs whose data members are all
 * std::optional, so an absent value stays distinct from an empty, zero or false one. Each struct
 * passes itself to JsonBean as the template argument and describes itself through typeName and the
 * static fields() tuple, which lists its members in declaration order. The structs neither check
 * nor convert what they hold, so a reader tests for presence before using a value. Entry,
 * MetadataBean and CompleteMultipartPart are nested in later beans and therefore have to be
 * defined before them.
 */
#pragma once
// The beans of the cloud drive's folder, entry, rename, upload and object-store exchanges, the
// file-server switch, the application version and the verification-code answer.

#include "assistant/generated/json/json_bean.h"

#include <optional>
#include <tuple>
#include <vector>

namespace iw::assistant {

// One cloud entry (file or folder); tag "file" for a file.
struct Entry : JsonBean<Entry> {
    // The name is a hand-written literal that the compiler does not tie to the struct, so a
    // renamed or copied bean keeps the old text until this line is changed too.
    static constexpr const char* typeName = "Entry";
    // A leading underscore before a lower-case letter is legal for a class member; C++ reserves
    // such names only at global scope.
    std::optional<bool> _downloadable;
    std::optional<QString> content_hash;
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> path_display;
    // 64 bits are needed for large files: 3 GiB is 3221225472 bytes, above the 32-bit signed limit
    // of 2147483647. Reading an unset size with value_or(0) makes an unknown size look like an
    // empty file.
    std::optional<qint64> size;
    // Comparing an unset optional with "file" gives false, just as for a folder. A test for "not a
    // file" therefore also accepts an entry that has no tag at all.
    std::optional<QString> tag;

    // Static, because the list describes the type and not one object. JsonBean<Entry> is
    // instantiated while Entry is still incomplete, so the base can use this function only inside
    // member function bodies, which are compiled later, and not in its own class-level
    // declarations.
    static constexpr auto fields() {
        // IW_FIELD receives just the type and the member name, with no separate key, so the
        // spelling of the member matters beyond C++. A new member also has to be added here: one
        // that is declared but not listed stays unknown to whatever walks the tuple.
        return std::tuple{IW_FIELD(Entry, _downloadable),
                          IW_FIELD(Entry, content_hash),
                          IW_FIELD(Entry, id),
                          IW_FIELD(Entry, name),
                          IW_FIELD(Entry, path_display),
                          IW_FIELD(Entry, size),
                          IW_FIELD(Entry, tag)};
    }
};

// Answer to the query of one cloud entry.
struct QueryResponse : JsonBean<QueryResponse> {
    static constexpr const char* typeName = "QueryResponse";
    // Holds a single entry despite the plural name; the folder listing uses a vector called
    // entries instead.
    std::optional<Entry> entriesVO;
    std::optional<QString> equipmentNo;
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    // Starts as a set false, unlike the unset success of the other answers in this header. A
    // default-built QueryResponse thus has success.has_value() true and *success false, and
    // presence of the flag does not show that an answer filled it.
    std::optional<bool> success = false;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(QueryResponse, entriesVO),
                          IW_FIELD(QueryResponse, equipmentNo),
                          IW_FIELD(QueryResponse, errorCode),
                          IW_FIELD(QueryResponse, errorMsg),
                          IW_FIELD(QueryResponse, success)};
    }
};

// Answer to a rename or move of a cloud entry.
struct RenameResponse : JsonBean<RenameResponse> {
    static constexpr const char* typeName = "RenameResponse";
    // Optional by value, so a rename answer without an entry is representable; reading *entriesVO
    // while it is unset is undefined behaviour.
    std::optional<Entry> entriesVO;
    std::optional<QString> equipmentNo;
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    // Three states are possible: unset, false and true. "if (success)" tests only that a value is
    // present and is taken for false as well; "success == true" or value_or(false) tests the
    // outcome and treats unset as failure.
    std::optional<bool> success;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(RenameResponse, entriesVO),
                          IW_FIELD(RenameResponse, equipmentNo),
                          IW_FIELD(RenameResponse, errorCode),
                          IW_FIELD(RenameResponse, errorMsg),
                          IW_FIELD(RenameResponse, success)};
    }
};

// Request to list a drive folder.
struct ListFolderRequest : JsonBean<ListFolderRequest> {
    static constexpr const char* typeName = "ListFolderRequest";
    std::optional<QString> equipmentNo;
    std::optional<QString> path;
    // Unset and false are different states here; leaving the member alone does not ask for a flat
    // listing explicitly.
    std::optional<bool> recursive;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(ListFolderRequest, equipmentNo),
                          IW_FIELD(ListFolderRequest, path),
                          IW_FIELD(ListFolderRequest, recursive)};
    }
};

// Answer to the folder listing, entries in the answer's order.
struct ListFolderResponse : JsonBean<ListFolderResponse> {
    static constexpr const char* typeName = "ListFolderResponse";
    // An unset list and an empty one differ: an empty vector is a listing with no entries, while
    // an unset member means no list is held. Looping over *entries needs a presence check first.
    std::optional<std::vector<Entry>> entries;
    std::optional<QString> equipmentNo;
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    std::optional<bool> success;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(ListFolderResponse, entries),
                          IW_FIELD(ListFolderResponse, equipmentNo),
                          IW_FIELD(ListFolderResponse, errorCode),
                          IW_FIELD(ListFolderResponse, errorMsg),
                          IW_FIELD(ListFolderResponse, success)};
    }
};

// Request to rename or move a cloud entry.
struct RenameRequest : JsonBean<RenameRequest> {
    static constexpr const char* typeName = "RenameRequest";
    std::optional<bool> autorename;
    std::optional<QString> equipmentNo;
    // Both paths are full values in their own right; nothing in the bean derives to_path from
    // from_path or checks that they differ.
    std::optional<QString> from_path;
    std::optional<QString> to_path;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(RenameRequest, autorename),
                          IW_FIELD(RenameRequest, equipmentNo),
                          IW_FIELD(RenameRequest, from_path),
                          IW_FIELD(RenameRequest, to_path)};
    }
};

// The metadata of a changed cloud entry.
struct MetadataBean : JsonBean<MetadataBean> {
    // Carries the same id, name, path_display and tag as Entry but no size, content hash or
    // download flag, and it is a separate type, so the two do not convert into each other.
    static constexpr const char* typeName = "MetadataBean";
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> path_display;
    std::optional<QString> tag;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(MetadataBean, id),
                          IW_FIELD(MetadataBean, name),
                          IW_FIELD(MetadataBean, path_display),
                          IW_FIELD(MetadataBean, tag)};
    }
};

// Answer to a change of a cloud entry.
struct FileModifyResponse : JsonBean<FileModifyResponse> {
    static constexpr const char* typeName = "FileModifyResponse";
    // The entry's data sits one level down, while the outcome fields stand beside it. This answer
    // has no equipmentNo, so code shared with the other drive answers cannot count on one.
    std::optional<MetadataBean> metadata;
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    std::optional<bool> success;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(FileModifyResponse, metadata),
                          IW_FIELD(FileModifyResponse, errorCode),
                          IW_FIELD(FileModifyResponse, errorMsg),
                          IW_FIELD(FileModifyResponse, success)};
    }
};

// A file or folder record created in the drive; isFolder is text.
struct AddFileResponse : JsonBean<AddFileResponse> {
    static constexpr const char* typeName = "AddFileResponse";
    // Times are text in this bean, whereas FileEntity keeps createTime and updateTime as qint64,
    // so copying between the two takes a conversion.
    std::optional<QString> createTime;
    std::optional<QString> directoryId;
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    std::optional<QString> fileName;
    std::optional<QString> id;
    // Being text, it must be compared and not tested for truth: "if (isFolder)" holds for any set
    // value, even "N". FileEntity::isDir() compares its own isFolder with "Y", and an unset value
    // there gives false.
    std::optional<QString> isFolder;
    std::optional<QString> md5;
    std::optional<qint64> size;
    std::optional<bool> success;
    std::optional<QString> updateTime;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(AddFileResponse, createTime),
                          IW_FIELD(AddFileResponse, directoryId),
                          IW_FIELD(AddFileResponse, errorCode),
                          IW_FIELD(AddFileResponse, errorMsg),
                          IW_FIELD(AddFileResponse, fileName),
                          IW_FIELD(AddFileResponse, id),
                          IW_FIELD(AddFileResponse, isFolder),
                          IW_FIELD(AddFileResponse, md5),
                          IW_FIELD(AddFileResponse, size),
                          IW_FIELD(AddFileResponse, success),
                          IW_FIELD(AddFileResponse, updateTime)};
    }
};

// Answer to an upload application: where and how the file is to be stored.
struct UploadFileApplyResponse : JsonBean<UploadFileApplyResponse> {
    static constexpr const char* typeName = "UploadFileApplyResponse";
    // Comes first in this bean but last or near the end in others, so code that picks tuple
    // elements by index cannot use one position for all answers.
    std::optional<bool> success;
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    std::optional<QString> equipmentNo;
    std::optional<QString> postAuthorization;
    std::optional<QString> postAuthorization2;
    std::optional<QString> putAuthorization;
    std::optional<QString> putAuthorization2;
    std::optional<QString> url;
    std::optional<QString> s3Authorization;
    std::optional<QString> fileServer;
    std::optional<QString> requestId;
    std::optional<QString> arn;
    std::optional<QString> assumedRoleId;
    std::optional<QString> accessKeyId;
    // The access key id, this secret and the security token form one set of credentials; mixing
    // values from two answers would pair a key with a secret that does not belong to it.
    std::optional<QString> accessKeySecret;
    std::optional<QString> expiration;
    std::optional<QString> securityToken;
    std::optional<QString> host;
    std::optional<QString> endpoint;
    std::optional<QString> bucketName;
    std::optional<QString> innerName;
    std::optional<QString> xamzDate;

    static constexpr auto fields() {
        // The list is long and repetitive, with neighbours such as postAuthorization and
        // postAuthorization2. A name entered twice or left out still compiles, so compare it with
        // the declarations after an edit.
        return std::tuple{IW_FIELD(UploadFileApplyResponse, success),
                          IW_FIELD(UploadFileApplyResponse, errorCode),
                          IW_FIELD(UploadFileApplyResponse, errorMsg),
                          IW_FIELD(UploadFileApplyResponse, equipmentNo),
                          IW_FIELD(UploadFileApplyResponse, postAuthorization),
                          IW_FIELD(UploadFileApplyResponse, postAuthorization2),
                          IW_FIELD(UploadFileApplyResponse, putAuthorization),
                          IW_FIELD(UploadFileApplyResponse, putAuthorization2),
                          IW_FIELD(UploadFileApplyResponse, url),
                          IW_FIELD(UploadFileApplyResponse, s3Authorization),
                          IW_FIELD(UploadFileApplyResponse, fileServer),
                          IW_FIELD(UploadFileApplyResponse, requestId),
                          IW_FIELD(UploadFileApplyResponse, arn),
                          IW_FIELD(UploadFileApplyResponse, assumedRoleId),
                          IW_FIELD(UploadFileApplyResponse, accessKeyId),
                          IW_FIELD(UploadFileApplyResponse, accessKeySecret),
                          IW_FIELD(UploadFileApplyResponse, expiration),
                          IW_FIELD(UploadFileApplyResponse, securityToken),
                          IW_FIELD(UploadFileApplyResponse, host),
                          IW_FIELD(UploadFileApplyResponse, endpoint),
                          IW_FIELD(UploadFileApplyResponse, bucketName),
                          IW_FIELD(UploadFileApplyResponse, innerName),
                          IW_FIELD(UploadFileApplyResponse, xamzDate)};
    }
};

// Answer to the completion of an upload.
struct UploadFileFinishResponse : JsonBean<UploadFileFinishResponse> {
    static constexpr const char* typeName = "UploadFileFinishResponse";
    // The stored file's data lies flat in the answer, beside success and the error fields, not in
    // a nested Entry as in RenameResponse.
    std::optional<QString> content_hash;
    std::optional<QString> equipmentNo;
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> path_display;
    std::optional<qint64> size;
    std::optional<bool> success;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(UploadFileFinishResponse, content_hash),
                          IW_FIELD(UploadFileFinishResponse, equipmentNo),
                          IW_FIELD(UploadFileFinishResponse, errorCode),
                          IW_FIELD(UploadFileFinishResponse, errorMsg),
                          IW_FIELD(UploadFileFinishResponse, id),
                          IW_FIELD(UploadFileFinishResponse, name),
                          IW_FIELD(UploadFileFinishResponse, path_display),
                          IW_FIELD(UploadFileFinishResponse, size),
                          IW_FIELD(UploadFileFinishResponse, success)};
    }
};

// Request for the signature of one object-store request.
struct GetS3AuthRequest : JsonBean<GetS3AuthRequest> {
    static constexpr const char* typeName = "GetS3AuthRequest";
    // An unset map and an empty map are distinct states, so a request without headers can be
    // expressed in two ways. The same holds for params.
    std::optional<TextMap> awsHeaders;
    std::optional<QString> data;
    std::optional<QString> equipmentNo;
    // An S3 signature covers the method, the path, the query parameters and the signed headers, so
    // a change to one of them after signing calls for a new signature.
    std::optional<QString> method;
    std::optional<TextMap> params;
    std::optional<QString> uri;
    std::optional<QString> fileServer;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(GetS3AuthRequest, awsHeaders),
                          IW_FIELD(GetS3AuthRequest, data),
                          IW_FIELD(GetS3AuthRequest, equipmentNo),
                          IW_FIELD(GetS3AuthRequest, method),
                          IW_FIELD(GetS3AuthRequest, params),
                          IW_FIELD(GetS3AuthRequest, uri),
                          IW_FIELD(GetS3AuthRequest, fileServer)};
    }
};

// Answer with the object-store signature.
struct GetS3AuthResponse : JsonBean<GetS3AuthResponse> {
    static constexpr const char* typeName = "GetS3AuthResponse";
    std::optional<QString> equipmentNo;
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    // The signature is computed over the request date, so it is usable only with the xamzDate from
    // the same answer.
    std::optional<QString> s3Authorization;
    std::optional<bool> success;
    std::optional<QString> xamzDate;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(GetS3AuthResponse, equipmentNo),
                          IW_FIELD(GetS3AuthResponse, errorCode),
                          IW_FIELD(GetS3AuthResponse, errorMsg),
                          IW_FIELD(GetS3AuthResponse, s3Authorization),
                          IW_FIELD(GetS3AuthResponse, success),
                          IW_FIELD(GetS3AuthResponse, xamzDate)};
    }
};

// Result of starting a multipart upload at the object store.
struct CreateMultipartUploadResult : JsonBean<CreateMultipartUploadResult> {
    static constexpr const char* typeName = "CreateMultipartUploadResult";
    std::optional<qint64> BlkSize;
    std::optional<QString> Bucket;
    std::optional<QString> Key;
    // S3 identifies a multipart upload by this id together with bucket and key; uploading parts
    // and completing the upload both need it, so it has to be kept until then.
    std::optional<QString> UploadId;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(CreateMultipartUploadResult, BlkSize),
                          IW_FIELD(CreateMultipartUploadResult, Bucket),
                          IW_FIELD(CreateMultipartUploadResult, Key),
                          IW_FIELD(CreateMultipartUploadResult, UploadId)};
    }
};

// One uploaded part; PartNumber is text.
struct CompleteMultipartPart : JsonBean<CompleteMultipartPart> {
    static constexpr const char* typeName = "CompleteMultipartPart";
    // Text sorts differently from numbers: "10" comes before "2". Sort by the converted number,
    // since S3 expects the parts in ascending numeric order.
    std::optional<QString> PartNumber;
    // S3 returns this value when the part is uploaded, and completion must give it back with the
    // matching part number.
    std::optional<QString> ETag;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(CompleteMultipartPart, PartNumber),
                          IW_FIELD(CompleteMultipartPart, ETag)};
    }
};

// The parts that complete a multipart upload, in order.
struct CompleteMultipartUpload : JsonBean<CompleteMultipartUpload> {
    static constexpr const char* typeName = "CompleteMultipartUpload";
    // The vector keeps the order in which parts were added and neither sorts nor removes
    // duplicates, so the code that fills it is responsible for the order.
    std::optional<std::vector<CompleteMultipartPart>> cdList;

    static constexpr auto fields() {
        // With a single argument, std::tuple deduction unpacks a std::tuple or std::pair instead
        // of wrapping it. The type that IW_FIELD yields therefore matters more here than in beans
        // with several fields.
        return std::tuple{IW_FIELD(CompleteMultipartUpload, cdList)};
    }
};

// Result of completing a multipart upload.
struct CompleteMultipartUploadResult : JsonBean<CompleteMultipartUploadResult> {
    static constexpr const char* typeName = "CompleteMultipartUploadResult";
    std::optional<QString> Location;
    std::optional<QString> Bucket;
    std::optional<QString> Key;
    // For a multipart object S3 does not form this from the MD5 of the whole content, so it cannot
    // be compared with a file's md5.
    std::optional<QString> ETag;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(CompleteMultipartUploadResult, Location),
                          IW_FIELD(CompleteMultipartUploadResult, Bucket),
                          IW_FIELD(CompleteMultipartUploadResult, Key),
                          IW_FIELD(CompleteMultipartUploadResult, ETag)};
    }
};

// Answer to the start of a synchronisation.
struct SynchronizeStartResponse : JsonBean<SynchronizeStartResponse> {
    static constexpr const char* typeName = "SynchronizeStartResponse";
    std::optional<QString> equipmentNo;
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    // The outcome is all this answer reports apart from the equipment number; there is no payload
    // to read after a success.
    std::optional<bool> success;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(SynchronizeStartResponse, equipmentNo),
                          IW_FIELD(SynchronizeStartResponse, errorCode),
                          IW_FIELD(SynchronizeStartResponse, errorMsg),
                          IW_FIELD(SynchronizeStartResponse, success)};
    }
};

// Payload of the file-server switch, read from the flat answer.
struct UpdateServerResponse : JsonBean<UpdateServerResponse> {
    static constexpr const char* typeName = "UpdateServerResponse";
    // Shares one level with the error fields, so a set value alone does not tell the outcome;
    // success has to be read as well.
    std::optional<QString> fileServer;
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    std::optional<bool> success;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(UpdateServerResponse, fileServer),
                          IW_FIELD(UpdateServerResponse, errorCode),
                          IW_FIELD(UpdateServerResponse, errorMsg),
                          IW_FIELD(UpdateServerResponse, success)};
    }
};

// A published application version.
struct VersionUpgradeEntity : JsonBean<VersionUpgradeEntity> {
    static constexpr const char* typeName = "VersionUpgradeEntity";
    std::optional<QString> appEnvironment;
    std::optional<QString> appVersion;
    std::optional<QString> downloadUrl;
    // Text and not a bool: a set value counts as true in a condition whatever it says, so its
    // content has to be compared.
    std::optional<QString> flag;
    std::optional<QString> versionFixPoint;
    // Comparing version texts directly goes character by character, which puts "10" before "9"; an
    // ordering needs the numbers parsed out first.
    std::optional<QString> versionNo;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(VersionUpgradeEntity, appEnvironment),
                          IW_FIELD(VersionUpgradeEntity, appVersion),
                          IW_FIELD(VersionUpgradeEntity, downloadUrl),
                          IW_FIELD(VersionUpgradeEntity, flag),
                          IW_FIELD(VersionUpgradeEntity, versionFixPoint),
                          IW_FIELD(VersionUpgradeEntity, versionNo)};
    }
};

// Payload of the verification-code answers.
struct ValidCodeResultEntity : JsonBean<ValidCodeResultEntity> {
    static constexpr const char* typeName = "ValidCodeResultEntity";
    // The bean has no success or error fields of its own, so an unset key is the only sign within
    // it that no key was received.
    std::optional<QString> validCodeKey;

    static constexpr auto fields() {
        // The one-element tuple follows the same deduction rule as in CompleteMultipartUpload;
        // adding a second field here would end that special case.
        return std::tuple{IW_FIELD(ValidCodeResultEntity, validCodeKey)};
    }
};

}  // namespace iw::assistant
