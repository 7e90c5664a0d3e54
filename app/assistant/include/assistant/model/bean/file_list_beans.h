#pragma once
// The beans of the cloud-drive lists the assistant pages show: queries, search, recycle bin,
// folders, capacity, upload grant and download address.

#include "assistant/generated/json/json_bean.h"

#include <QHashFunctions>

#include <functional>
#include <optional>
#include <tuple>
#include <vector>

namespace iw::assistant {

// The extension of a file name's last path component (at "/" or "\\"), without any ".";
// empty when it has none or its only dot is its first character. Case is kept.
QString fileSuffix(const QString& fileName);
// The icon asset of a suffix (any case): the note and PDF icons, else the default file icon.
QString getFileIcon(const QString& suffix);

// Body of a paged cloud list query (the recycle bin's).
struct FileQueryEntity : JsonBean<FileQueryEntity> {
    static constexpr const char* typeName = "FileQueryEntity";
    std::optional<qint64> directoryId;
    std::optional<QString> order;
    std::optional<qint64> pageNo;
    std::optional<qint64> pageSize;
    std::optional<QString> sequence;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(FileQueryEntity, directoryId),
                          IW_FIELD(FileQueryEntity, order),
                          IW_FIELD(FileQueryEntity, pageNo),
                          IW_FIELD(FileQueryEntity, pageSize),
                          IW_FIELD(FileQueryEntity, sequence)};
    }
};

// One file or folder of a cloud list (the assistant's, not the file browser's). Equal and hashed by id.
struct FileEntity : JsonBean<FileEntity> {
    static constexpr const char* typeName = "FileEntity";
    std::optional<qint64> createTime;
    std::optional<QString> directoryId;
    std::optional<QString> fileName;
    std::optional<QString> id;
    std::optional<QString> isFolder;
    std::optional<QString> md5;
    std::optional<qint64> size;
    std::optional<qint64> updateTime;
    std::optional<bool> isLocal = false;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(FileEntity, createTime),
                          IW_FIELD(FileEntity, directoryId),
                          IW_FIELD(FileEntity, fileName),
                          IW_FIELD(FileEntity, id),
                          IW_FIELD(FileEntity, isFolder),
                          IW_FIELD(FileEntity, md5),
                          IW_FIELD(FileEntity, size),
                          IW_FIELD(FileEntity, updateTime),
                          IW_FIELD(FileEntity, isLocal)};
    }

    // fileName without folder and extension; unset when fileName is.
    std::optional<QString> name() const;
    // The extension in upper case; empty when there is none.
    QString suffix() const;
    bool isDir() const { return isFolder == QStringLiteral("Y"); }
    // The icon asset: the folder icon, else getFileIcon of the suffix.
    QString icon() const;

    friend bool operator==(const FileEntity& a, const FileEntity& b) { return a.id == b.id; }
};

// Answer of the file search.
struct SearchResultEntity : JsonBean<SearchResultEntity> {
    static constexpr const char* typeName = "SearchResultEntity";
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    std::optional<bool> success;
    std::optional<qint64> total;
    std::optional<std::vector<FileEntity>> userFileSearchVOList;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(SearchResultEntity, errorCode),
                          IW_FIELD(SearchResultEntity, errorMsg),
                          IW_FIELD(SearchResultEntity, success),
                          IW_FIELD(SearchResultEntity, total),
                          IW_FIELD(SearchResultEntity, userFileSearchVOList)};
    }
};

// A page of a folder's entries.
struct FileListResultEntity : JsonBean<FileListResultEntity> {
    static constexpr const char* typeName = "FileListResultEntity";
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    std::optional<bool> success;
    std::optional<qint64> total;
    std::optional<std::vector<FileEntity>> userFileVOList;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(FileListResultEntity, errorCode),
                          IW_FIELD(FileListResultEntity, errorMsg),
                          IW_FIELD(FileListResultEntity, success),
                          IW_FIELD(FileListResultEntity, total),
                          IW_FIELD(FileListResultEntity, userFileVOList)};
    }
};

// One entry of the recycle bin. `selected` is the page's check mark, never part of the JSON.
struct RecycleListResultRecycleFileVOList : JsonBean<RecycleListResultRecycleFileVOList> {
    static constexpr const char* typeName = "RecycleListResultRecycleFileVOList";
    std::optional<QString> fileId;
    std::optional<QString> fileName;
    std::optional<QString> isFolder;
    std::optional<qint64> size;
    std::optional<QString> updateTime;
    bool selected = false;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(RecycleListResultRecycleFileVOList, fileId),
                          IW_FIELD(RecycleListResultRecycleFileVOList, fileName),
                          IW_FIELD(RecycleListResultRecycleFileVOList, isFolder),
                          IW_FIELD(RecycleListResultRecycleFileVOList, size),
                          IW_FIELD(RecycleListResultRecycleFileVOList, updateTime)};
    }

    std::optional<QString> name() const;
    QString suffix() const;
    bool isDir() const { return isFolder == QStringLiteral("Y"); }
};

// Answer of the recycle-bin list.
struct RecycleListResultEntity : JsonBean<RecycleListResultEntity> {
    static constexpr const char* typeName = "RecycleListResultEntity";
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    std::optional<std::vector<RecycleListResultRecycleFileVOList>> recycleFileVOList;
    std::optional<bool> success;
    std::optional<qint64> total;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(RecycleListResultEntity, errorCode),
                          IW_FIELD(RecycleListResultEntity, errorMsg),
                          IW_FIELD(RecycleListResultEntity, recycleFileVOList),
                          IW_FIELD(RecycleListResultEntity, success),
                          IW_FIELD(RecycleListResultEntity, total)};
    }
};

// One folder of the folder picker; the top level is the id "0".
struct FolderEntity : JsonBean<FolderEntity> {
    static constexpr const char* typeName = "FolderEntity";
    std::optional<QString> directoryId;
    std::optional<QString> empty;
    std::optional<QString> fileName;
    std::optional<QString> id;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(FolderEntity, directoryId),
                          IW_FIELD(FolderEntity, empty),
                          IW_FIELD(FolderEntity, fileName),
                          IW_FIELD(FolderEntity, id)};
    }
};

// Answer of the folder list.
struct FoldListResultEntity : JsonBean<FoldListResultEntity> {
    static constexpr const char* typeName = "FoldListResultEntity";
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    std::optional<std::vector<FolderEntity>> folderVOList;
    std::optional<bool> success;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(FoldListResultEntity, errorCode),
                          IW_FIELD(FoldListResultEntity, errorMsg),
                          IW_FIELD(FoldListResultEntity, folderVOList),
                          IW_FIELD(FoldListResultEntity, success)};
    }
};

// Answer of the capacity query; both capacities stay 0 unless a number arrives.
struct CapacityResultEntity : JsonBean<CapacityResultEntity> {
    static constexpr const char* typeName = "CapacityResultEntity";
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    std::optional<bool> success;
    std::optional<qint64> totalCapacity = 0;
    std::optional<qint64> usedCapacity = 0;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(CapacityResultEntity, errorCode),
                          IW_FIELD(CapacityResultEntity, errorMsg),
                          IW_FIELD(CapacityResultEntity, success),
                          IW_FIELD(CapacityResultEntity, totalCapacity),
                          IW_FIELD(CapacityResultEntity, usedCapacity)};
    }
};

// Answer of the upload application: the object-store address and its authorisation.
struct UploadApplyResultEntity : JsonBean<UploadApplyResultEntity> {
    static constexpr const char* typeName = "UploadApplyResultEntity";
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    std::optional<QString> postAuthorization;
    std::optional<QString> postAuthorization2;
    std::optional<QString> putAuthorization;
    std::optional<QString> putAuthorization2;
    std::optional<QString> s3Authorization;
    std::optional<QString> url;
    std::optional<bool> success;
    std::optional<QString> fileServer;
    std::optional<QString> xamzDate;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(UploadApplyResultEntity, errorCode),
                          IW_FIELD(UploadApplyResultEntity, errorMsg),
                          IW_FIELD(UploadApplyResultEntity, postAuthorization),
                          IW_FIELD(UploadApplyResultEntity, postAuthorization2),
                          IW_FIELD(UploadApplyResultEntity, putAuthorization),
                          IW_FIELD(UploadApplyResultEntity, putAuthorization2),
                          IW_FIELD(UploadApplyResultEntity, s3Authorization),
                          IW_FIELD(UploadApplyResultEntity, url),
                          IW_FIELD(UploadApplyResultEntity, success),
                          IW_FIELD(UploadApplyResultEntity, fileServer),
                          IW_FIELD(UploadApplyResultEntity, xamzDate)};
    }
};

// Data of the download-address answer.
struct DownloadResultEntity : JsonBean<DownloadResultEntity> {
    static constexpr const char* typeName = "DownloadResultEntity";
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    std::optional<QString> md5;
    std::optional<bool> success;
    std::optional<QString> url;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(DownloadResultEntity, errorCode),
                          IW_FIELD(DownloadResultEntity, errorMsg),
                          IW_FIELD(DownloadResultEntity, md5),
                          IW_FIELD(DownloadResultEntity, success),
                          IW_FIELD(DownloadResultEntity, url)};
    }
};

// Result of a cloud conversion of a note to PDF.
struct NoteToPdfResultEntity : JsonBean<NoteToPdfResultEntity> {
    static constexpr const char* typeName = "NoteToPdfResultEntity";
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    std::optional<bool> success;
    std::optional<QString> url;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(NoteToPdfResultEntity, errorCode),
                          IW_FIELD(NoteToPdfResultEntity, errorMsg),
                          IW_FIELD(NoteToPdfResultEntity, success),
                          IW_FIELD(NoteToPdfResultEntity, url)};
    }
};

// One page of a cloud conversion to PNG.
struct NoteToPngPage : JsonBean<NoteToPngPage> {
    static constexpr const char* typeName = "NoteToPngPage";
    std::optional<qint64> pageNo;
    std::optional<QString> url;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(NoteToPngPage, pageNo),
                          IW_FIELD(NoteToPngPage, url)};
    }
};

// Result of a cloud conversion of a note to PNG pages.
struct NoteToPngResultEntity : JsonBean<NoteToPngResultEntity> {
    static constexpr const char* typeName = "NoteToPngResultEntity";
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    std::optional<std::vector<NoteToPngPage>> pngPageVOList;
    std::optional<bool> success;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(NoteToPngResultEntity, errorCode),
                          IW_FIELD(NoteToPngResultEntity, errorMsg),
                          IW_FIELD(NoteToPngResultEntity, pngPageVOList),
                          IW_FIELD(NoteToPngResultEntity, success)};
    }
};

inline size_t qHash(const FileEntity& entity, size_t seed = 0) { return qHashMulti(seed, entity.id.has_value(), entity.id.value_or(QString())); }

}  // namespace iw::assistant

template <>
struct std::hash<iw::assistant::FileEntity> {
    size_t operator()(const iw::assistant::FileEntity& entity) const { return iw::assistant::qHash(entity); }
};
