/*
 * Describes the JSON shapes of the cloud file API as plain structs, each deriving from JsonBean of
 * itself so that the base can reach the struct's own typeName and fields(). The members hold the
 * values, and fields() names the same members again in declaration order, which drives the
 * conversion both ways. An answer's errorCode, errorMsg and success suit resultFields and
 * Utils::parseHttpResult, and the payload members beside them are for reading after that check.
 * The structs validate nothing and share no mutable state, so presence checks and path conversion
 * fall to the code that uses them.
 */
#pragma once
// The answers of the cloud file API's file and folder calls, and the models the registry
// holds beside them. The account client has namesakes of some; the two never mix.
// Every field starts absent unless its member says otherwise; keys are in wire order, which is
// the order of toJson and of fromJson (see lib_base/json/json_bean.h for the rules).

#include "new_sync/generated/json/json_convert.h"

#include <optional>
#include <tuple>
#include <vector>

namespace iw::file_sync {

// One child in a folder listing; tag "file" for a file, anything else a folder. On the public cloud the listing by path gives the parent's path in path_display.
struct ListFolderEntries : JsonBean<ListFolderEntries> {
    // The name is written out by hand and carries no namespace: renaming the struct leaves this
    // text as it was, and a namesake elsewhere with the same text could not be told apart by it.
    static constexpr const char* typeName = "ListFolderEntries";
    // A leading underscore followed by a lower-case letter is allowed for a class member; C++
    // reserves such names in the global namespace only.
    std::optional<bool> _downloadable;
    // The counterpart of CloudResult::md5, and like it optional: an absent hash is not the same
    // value as a present but empty text, so comparing two optionals keeps the cases apart.
    std::optional<QString> content_hash;
    std::optional<QString> id;
    std::optional<QString> name;
    // Where this is the parent's path, the entry's own path needs name added: "/NOTE/Note/Work"
    // and "a.note" give /NOTE/Note/Work/a.note, the record path Note\Work\a.note.
    std::optional<QString> path_display;
    // 64 bits wide because a file can pass the 32-bit limit: 5 GiB is 5368709120 bytes, above
    // 2147483647.
    std::optional<qint64> size;
    // The test for a file is equality with "file". An absent tag compares unequal to it and so
    // lands on the folder side, along with any unknown text.
    std::optional<QString> tag;
    std::optional<qint64> lastUpdateTime;

    // A member missing from this tuple still compiles but is unknown to whatever walks fields(),
    // so a new member needs both a declaration and an entry here, at its wire position. The body
    // of a member function sees the complete class, which lets the entries name any member.
    static constexpr auto fields() {
        return std::tuple{IW_FIELD(ListFolderEntries, _downloadable),
                          IW_FIELD(ListFolderEntries, content_hash),
                          IW_FIELD(ListFolderEntries, id),
                          IW_FIELD(ListFolderEntries, name),
                          IW_FIELD(ListFolderEntries, path_display),
                          IW_FIELD(ListFolderEntries, size),
                          IW_FIELD(ListFolderEntries, tag),
                          IW_FIELD(ListFolderEntries, lastUpdateTime)};
    }
};

// The answer of a folder listing, by path or by server id.
struct ListFolderEntity : JsonBean<ListFolderEntity> {
    static constexpr const char* typeName = "ListFolderEntity";
    // Absent and empty differ: an answer without the list leaves no value, while an empty folder
    // can be a present vector of length 0. Dereferencing the absent one is undefined behaviour, so
    // test for presence before looping.
    std::optional<std::vector<ListFolderEntries>> entries;
    std::optional<QString> equipmentNo;
    // resultFields needs errorCode, errorMsg and success under exactly these names. It is a
    // template, so an answer type lacking one of them fails to compile when passed to it, as
    // ListFolderEntries would.
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    // Has three states. Testing the optional itself asks only whether the key was there, so a
    // present false passes such a test; the value needs a dereference or a comparison with true.
    // resultFields keeps the states apart as true, false and null.
    std::optional<bool> success;

    // entries is part of the full conversion, so calling toJson just to check the result would
    // encode the whole listing; resultFields copies the three result fields instead.
    static constexpr auto fields() {
        return std::tuple{IW_FIELD(ListFolderEntity, entries),
                          IW_FIELD(ListFolderEntity, equipmentNo),
                          IW_FIELD(ListFolderEntity, errorCode),
                          IW_FIELD(ListFolderEntity, errorMsg),
                          IW_FIELD(ListFolderEntity, success)};
    }
};

// One queried entry; path_display is its full cloud path.
struct QueryEntriesVO : JsonBean<QueryEntriesVO> {
    static constexpr const char* typeName = "QueryEntriesVO";
    std::optional<bool> _downloadable;
    // With size and tag, this covers what an upload guard compares: the hash found at the target
    // against the one it expected to replace.
    std::optional<QString> content_hash;
    std::optional<QString> id;
    // There is no name member here, so the entry's name has to come from the last segment:
    // /NOTE/Note/Work/a.note ends in a.note. Adding a name to this path, as for a listing entry,
    // would make it one level too deep.
    std::optional<QString> path_display;
    std::optional<qint64> size;
    std::optional<QString> tag;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(QueryEntriesVO, _downloadable),
                          IW_FIELD(QueryEntriesVO, content_hash),
                          IW_FIELD(QueryEntriesVO, id),
                          IW_FIELD(QueryEntriesVO, path_display),
                          IW_FIELD(QueryEntriesVO, size),
                          IW_FIELD(QueryEntriesVO, tag)};
    }
};

// The answer of a query by server id or by path.
struct QueryEntityV3 : JsonBean<QueryEntityV3> {
    static constexpr const char* typeName = "QueryEntityV3";
    // The optional stores the entry in place, which needs a complete type, so QueryEntriesVO must
    // stay defined above this struct. Passing the result check does not prove the entry is there:
    // some error codes return from parseHttpResult without raising, so test it before reading.
    std::optional<QueryEntriesVO> entriesVO;
    std::optional<QString> equipmentNo;
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    std::optional<bool> success;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(QueryEntityV3, entriesVO),
                          IW_FIELD(QueryEntityV3, equipmentNo),
                          IW_FIELD(QueryEntityV3, errorCode),
                          IW_FIELD(QueryEntityV3, errorMsg),
                          IW_FIELD(QueryEntityV3, success)};
    }
};

// The moved or copied entry at its new place.
struct RenameEntriesVO : JsonBean<RenameEntriesVO> {
    // The members match those of QueryEntriesVO one for one, yet the two are unrelated types:
    // neither converts to the other, and a change to the one does not reach the other.
    static constexpr const char* typeName = "RenameEntriesVO";
    std::optional<bool> _downloadable;
    std::optional<QString> content_hash;
    // Text, as CloudResult::serverId is, so the value can be carried over without parsing a
    // number.
    std::optional<QString> id;
    std::optional<QString> path_display;
    std::optional<qint64> size;
    std::optional<QString> tag;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(RenameEntriesVO, _downloadable),
                          IW_FIELD(RenameEntriesVO, content_hash),
                          IW_FIELD(RenameEntriesVO, id),
                          IW_FIELD(RenameEntriesVO, path_display),
                          IW_FIELD(RenameEntriesVO, size),
                          IW_FIELD(RenameEntriesVO, tag)};
    }
};

// The answer of a move or a copy.
struct RenameEntityV3 : JsonBean<RenameEntityV3> {
    static constexpr const char* typeName = "RenameEntityV3";
    // Same key name as in QueryEntityV3 but another element type, so code shared by the two
    // answers has to be a template or be written twice.
    std::optional<RenameEntriesVO> entriesVO;
    std::optional<QString> equipmentNo;
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    std::optional<bool> success;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(RenameEntityV3, entriesVO),
                          IW_FIELD(RenameEntityV3, equipmentNo),
                          IW_FIELD(RenameEntityV3, errorCode),
                          IW_FIELD(RenameEntityV3, errorMsg),
                          IW_FIELD(RenameEntityV3, success)};
    }
};

// The entry a folder creation or a delete touched: after a delete path_display is its full path, after a creation the parent's.
struct FileModifyMetadata : JsonBean<FileModifyMetadata> {
    static constexpr const char* typeName = "FileModifyMetadata";
    std::optional<QString> id;
    std::optional<QString> name;
    // The two meanings need different handling. Creating Work under Note gives "/NOTE/Note", to
    // which name is added; deleting it gives "/NOTE/Note/Work", where adding name again would
    // yield /NOTE/Note/Work/Work.
    std::optional<QString> path_display;
    std::optional<QString> tag;

    // Neither a hash nor a size is among the keys, so a CloudResult built from this entry alone
    // has to leave md5 and size absent.
    static constexpr auto fields() {
        return std::tuple{IW_FIELD(FileModifyMetadata, id),
                          IW_FIELD(FileModifyMetadata, name),
                          IW_FIELD(FileModifyMetadata, path_display),
                          IW_FIELD(FileModifyMetadata, tag)};
    }
};

// The answer of a folder creation or a delete.
struct FileModifyEntity : JsonBean<FileModifyEntity> {
    static constexpr const char* typeName = "FileModifyEntity";
    std::optional<QString> equipmentNo;
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    // The payload key is metadata here, not entriesVO as for a query or a move, and it stands
    // between the result fields because the members follow wire order.
    std::optional<FileModifyMetadata> metadata;
    std::optional<bool> success;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(FileModifyEntity, equipmentNo),
                          IW_FIELD(FileModifyEntity, errorCode),
                          IW_FIELD(FileModifyEntity, errorMsg),
                          IW_FIELD(FileModifyEntity, metadata),
                          IW_FIELD(FileModifyEntity, success)};
    }
};

// The download address of a file addressed by its server id.
struct DownloadResponseEntityV3 : JsonBean<DownloadResponseEntityV3> {
    // Flat, unlike the query answer: the file's data and the result fields sit side by side in one
    // object, so there is no nested entry whose absence would show that the file data is missing.
    static constexpr const char* typeName = "DownloadResponseEntityV3";
    std::optional<bool> _downloadable;
    // Lets the fetched bytes be compared with what the server holds. When it is absent there is
    // nothing to compare with, which is a different case from a mismatch.
    std::optional<QString> content_hash;
    std::optional<QString> equipmentNo;
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    std::optional<QString> id;
    std::optional<QString> path_display;
    std::optional<qint64> size;
    std::optional<bool> success;
    // Nothing in the type ties this to success: an answer can hold success true and still lack the
    // address, so it needs its own presence check before a transfer starts.
    std::optional<QString> url;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(DownloadResponseEntityV3, _downloadable),
                          IW_FIELD(DownloadResponseEntityV3, content_hash),
                          IW_FIELD(DownloadResponseEntityV3, equipmentNo),
                          IW_FIELD(DownloadResponseEntityV3, errorCode),
                          IW_FIELD(DownloadResponseEntityV3, errorMsg),
                          IW_FIELD(DownloadResponseEntityV3, id),
                          IW_FIELD(DownloadResponseEntityV3, path_display),
                          IW_FIELD(DownloadResponseEntityV3, size),
                          IW_FIELD(DownloadResponseEntityV3, success),
                          IW_FIELD(DownloadResponseEntityV3, url)};
    }
};

// The answer of the start and of the end of a full sync; fileServer names the account's object store.
struct SynchronizeStartEntity : JsonBean<SynchronizeStartEntity> {
    // Both synchronizeStart and synchronizeEnd return this type, so a member added for the one
    // also appears, possibly absent, in the answer of the other.
    static constexpr const char* typeName = "SynchronizeStartEntity";
    std::optional<QString> equipmentNo;
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    std::optional<bool> success;
    // Stands after success, out of the alphabetical order the members above it follow. Sorting it
    // in would change the order of toJson.
    std::optional<QString> fileServer;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(SynchronizeStartEntity, equipmentNo),
                          IW_FIELD(SynchronizeStartEntity, errorCode),
                          IW_FIELD(SynchronizeStartEntity, errorMsg),
                          IW_FIELD(SynchronizeStartEntity, success),
                          IW_FIELD(SynchronizeStartEntity, fileServer)};
    }
};

// The tablet binding: bindValue "U" unbound, "N" none, anything else bound.
struct BindStatusEntity : JsonBean<BindStatusEntity> {
    static constexpr const char* typeName = "BindStatusEntity";
    // A bool has two values and cannot tell the three cases of bindValue apart; deciding between
    // unbound and none takes the text.
    std::optional<bool> bindStatus;
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    std::optional<bool> success;
    std::optional<QString> bindValue;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(BindStatusEntity, bindStatus),
                          IW_FIELD(BindStatusEntity, errorCode),
                          IW_FIELD(BindStatusEntity, errorMsg),
                          IW_FIELD(BindStatusEntity, success),
                          IW_FIELD(BindStatusEntity, bindValue)};
    }
};

// The bare result fields.
struct BaseEntity : JsonBean<BaseEntity> {
    // The smallest answer resultFields accepts, holding exactly the three members it reads; suited
    // to calls whose answer carries no payload of interest.
    static constexpr const char* typeName = "BaseEntity";
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    std::optional<bool> success;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(BaseEntity, errorCode),
                          IW_FIELD(BaseEntity, errorMsg),
                          IW_FIELD(BaseEntity, success)};
    }
};

// Registered only.
struct AddFileEntity : JsonBean<AddFileEntity> {
    static constexpr const char* typeName = "AddFileEntity";
    std::optional<QString> createTime;
    std::optional<QString> directoryId;
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    std::optional<QString> fileName;
    std::optional<QString> id;
    // Text, not a bool: a present optional says only that the key was sent, so the text itself
    // must be examined. Folder listings express the same distinction through tag.
    std::optional<QString> isFolder;
    // This answer spells its hash key md5, while the listing and query entries use content_hash;
    // the spelling matters because the members mirror the wire keys.
    std::optional<QString> md5;
    std::optional<qint64> size;
    std::optional<bool> success;
    std::optional<QString> updateTime;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(AddFileEntity, createTime),
                          IW_FIELD(AddFileEntity, directoryId),
                          IW_FIELD(AddFileEntity, errorCode),
                          IW_FIELD(AddFileEntity, errorMsg),
                          IW_FIELD(AddFileEntity, fileName),
                          IW_FIELD(AddFileEntity, id),
                          IW_FIELD(AddFileEntity, isFolder),
                          IW_FIELD(AddFileEntity, md5),
                          IW_FIELD(AddFileEntity, size),
                          IW_FIELD(AddFileEntity, success),
                          IW_FIELD(AddFileEntity, updateTime)};
    }
};

// Registered only.
struct DownloadEntity : JsonBean<DownloadEntity> {
    static constexpr const char* typeName = "DownloadEntity";
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    std::optional<QString> md5;
    std::optional<bool> success;
    // As with the V3 answer, the address is optional independently of success.
    std::optional<QString> url;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(DownloadEntity, errorCode),
                          IW_FIELD(DownloadEntity, errorMsg),
                          IW_FIELD(DownloadEntity, md5),
                          IW_FIELD(DownloadEntity, success),
                          IW_FIELD(DownloadEntity, url)};
    }
};

// Registered only.
struct CapacityResultEntity : JsonBean<CapacityResultEntity> {
    static constexpr const char* typeName = "CapacityResultEntity";
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    std::optional<bool> success;
    // A number here but text in UserInfo, so the two cannot be compared without converting one of
    // them.
    std::optional<qint64> totalCapacity;
    std::optional<qint64> usedCapacity;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(CapacityResultEntity, errorCode),
                          IW_FIELD(CapacityResultEntity, errorMsg),
                          IW_FIELD(CapacityResultEntity, success),
                          IW_FIELD(CapacityResultEntity, totalCapacity),
                          IW_FIELD(CapacityResultEntity, usedCapacity)};
    }
};

// Registered only.
struct GetSpaceUsageAllocationVO : JsonBean<GetSpaceUsageAllocationVO> {
    static constexpr const char* typeName = "GetSpaceUsageAllocationVO";
    // Optional inside a struct that is itself optional in GetSpaceUsageEntity, so reading it takes
    // two presence checks, the outer one first.
    std::optional<qint64> allocated;
    std::optional<QString> tag;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(GetSpaceUsageAllocationVO, allocated),
                          IW_FIELD(GetSpaceUsageAllocationVO, tag)};
    }
};

// Registered only.
struct GetSpaceUsageEntity : JsonBean<GetSpaceUsageEntity> {
    static constexpr const char* typeName = "GetSpaceUsageEntity";
    std::optional<GetSpaceUsageAllocationVO> allocationVO;
    std::optional<QString> equipmentNo;
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    std::optional<bool> success;
    // Sits at the top level while the matching allocated lies inside allocationVO. With allocated
    // 100 and used 30 the difference is 70, but only when allocationVO, allocated and used are all
    // present.
    std::optional<qint64> used;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(GetSpaceUsageEntity, allocationVO),
                          IW_FIELD(GetSpaceUsageEntity, equipmentNo),
                          IW_FIELD(GetSpaceUsageEntity, errorCode),
                          IW_FIELD(GetSpaceUsageEntity, errorMsg),
                          IW_FIELD(GetSpaceUsageEntity, success),
                          IW_FIELD(GetSpaceUsageEntity, used)};
    }
};

// Registered only.
struct RecycleListRecycleFileVOList : JsonBean<RecycleListRecycleFileVOList> {
    static constexpr const char* typeName = "RecycleListRecycleFileVOList";
    std::optional<QString> fileId;
    std::optional<QString> fileName;
    std::optional<QString> isFolder;
    std::optional<qint64> size;
    // Text, whereas lastUpdateTime in a folder listing is a number; the two need different parsing
    // before they can be ordered together.
    std::optional<QString> updateTime;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(RecycleListRecycleFileVOList, fileId),
                          IW_FIELD(RecycleListRecycleFileVOList, fileName),
                          IW_FIELD(RecycleListRecycleFileVOList, isFolder),
                          IW_FIELD(RecycleListRecycleFileVOList, size),
                          IW_FIELD(RecycleListRecycleFileVOList, updateTime)};
    }
};

// Registered only.
struct RecycleListEntity : JsonBean<RecycleListEntity> {
    static constexpr const char* typeName = "RecycleListEntity";
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    std::optional<std::vector<RecycleListRecycleFileVOList>> recycleFileVOList;
    std::optional<bool> success;
    // Independent of the vector above: nothing here makes it equal the number of entries received,
    // so loops should be bounded by the vector's own size.
    std::optional<qint64> total;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(RecycleListEntity, errorCode),
                          IW_FIELD(RecycleListEntity, errorMsg),
                          IW_FIELD(RecycleListEntity, recycleFileVOList),
                          IW_FIELD(RecycleListEntity, success),
                          IW_FIELD(RecycleListEntity, total)};
    }
};

// Registered only; totalCapacity is text here.
struct UserInfo : JsonBean<UserInfo> {
    static constexpr const char* typeName = "UserInfo";
    std::optional<QString> address;
    std::optional<QString> avatarsUrl;
    std::optional<QString> birthday;
    std::optional<QString> countryCode;
    std::optional<QString> education;
    std::optional<QString> email;
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    std::optional<QString> fileServer;
    std::optional<QString> hobby;
    std::optional<QString> job;
    std::optional<QString> personalSign;
    std::optional<QString> sex;
    std::optional<bool> success;
    std::optional<QString> telephone;
    // Parsing this text can fail, which is a further case beside an absent value.
    std::optional<QString> totalCapacity;
    std::optional<qint64> userId;
    std::optional<QString> userName;

    // toJson holds the personal fields, such as email and telephone, along with the result fields;
    // resultFields leaves them out.
    static constexpr auto fields() {
        return std::tuple{IW_FIELD(UserInfo, address),
                          IW_FIELD(UserInfo, avatarsUrl),
                          IW_FIELD(UserInfo, birthday),
                          IW_FIELD(UserInfo, countryCode),
                          IW_FIELD(UserInfo, education),
                          IW_FIELD(UserInfo, email),
                          IW_FIELD(UserInfo, errorCode),
                          IW_FIELD(UserInfo, errorMsg),
                          IW_FIELD(UserInfo, fileServer),
                          IW_FIELD(UserInfo, hobby),
                          IW_FIELD(UserInfo, job),
                          IW_FIELD(UserInfo, personalSign),
                          IW_FIELD(UserInfo, sex),
                          IW_FIELD(UserInfo, success),
                          IW_FIELD(UserInfo, telephone),
                          IW_FIELD(UserInfo, totalCapacity),
                          IW_FIELD(UserInfo, userId),
                          IW_FIELD(UserInfo, userName)};
    }
};

// Registered only.
struct FileServerResultFileServerList : JsonBean<FileServerResultFileServerList> {
    static constexpr const char* typeName = "FileServerResultFileServerList";
    // A 64-bit number, unlike the text ids of the file and folder entries, so it does not fit
    // where a server id is expected without conversion.
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> opTime;
    std::optional<QString> opUser;
    std::optional<QString> remark;
    std::optional<QString> value;
    std::optional<QString> valueCn;
    std::optional<QString> valueEn;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(FileServerResultFileServerList, id),
                          IW_FIELD(FileServerResultFileServerList, name),
                          IW_FIELD(FileServerResultFileServerList, opTime),
                          IW_FIELD(FileServerResultFileServerList, opUser),
                          IW_FIELD(FileServerResultFileServerList, remark),
                          IW_FIELD(FileServerResultFileServerList, value),
                          IW_FIELD(FileServerResultFileServerList, valueCn),
                          IW_FIELD(FileServerResultFileServerList, valueEn)};
    }
};

// Registered only.
struct FileServerResultEntity : JsonBean<FileServerResultEntity> {
    static constexpr const char* typeName = "FileServerResultEntity";
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    // The element struct has to come first in the header, since fields() and the vector's
    // operations need it complete.
    std::optional<std::vector<FileServerResultFileServerList>> fileServerList;
    std::optional<bool> success;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(FileServerResultEntity, errorCode),
                          IW_FIELD(FileServerResultEntity, errorMsg),
                          IW_FIELD(FileServerResultEntity, fileServerList),
                          IW_FIELD(FileServerResultEntity, success)};
    }
};

// Registered only.
struct UpdateServerResponse : JsonBean<UpdateServerResponse> {
    static constexpr const char* typeName = "UpdateServerResponse";
    std::optional<QString> fileServer;
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    std::optional<bool> success;

    // fileServer leads here but closes the tuple of SynchronizeStartEntity: the order belongs to
    // each answer separately and is not to be made uniform.
    static constexpr auto fields() {
        return std::tuple{IW_FIELD(UpdateServerResponse, fileServer),
                          IW_FIELD(UpdateServerResponse, errorCode),
                          IW_FIELD(UpdateServerResponse, errorMsg),
                          IW_FIELD(UpdateServerResponse, success)};
    }
};
}  // namespace iw::file_sync
