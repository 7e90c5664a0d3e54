#pragma once
// The shapes kept in an entry's metadata and the document statistics. Field tables on the shared codec (lib_base/json/json_bean.h): every
// key in its wire order, read leniently, written with null for an unset field.

#include "knowledge_base/generated/json/json_convert.h"

#include <QString>

#include <vector>

namespace iw::knowledge_base {

// One location of a document excerpt.
struct DocumentLocationEntity : JsonBean<DocumentLocationEntity> {
    static constexpr const char* typeName = "DocumentLocationEntity";
    std::optional<qint64> chapter;
    std::optional<qint64> endPosition;
    std::optional<qint64> page;
    std::optional<qint64> startPosition;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(DocumentLocationEntity, chapter),
                          IW_FIELD(DocumentLocationEntity, endPosition),
                          IW_FIELD(DocumentLocationEntity, page),
                          IW_FIELD(DocumentLocationEntity, startPosition)};
    }
};

// The document keys of an entry's metadata; the location data is the JSON text of a list.
struct MetaInfoEntity : JsonBean<MetaInfoEntity> {
    static constexpr const char* typeName = "MetaInfoEntity";
    std::optional<qint64> source_size;
    std::optional<QString> document_location_data;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(MetaInfoEntity, source_size),
                          IW_FIELD(MetaInfoEntity, document_location_data)};
    }
};

// The number of entries of a document.
struct DocumentCount : JsonBean<DocumentCount> {
    static constexpr const char* typeName = "DocumentCount";
    std::optional<qint64> count = 0;
    std::optional<QString> sourcePath;
    std::optional<MetaInfoEntity> metaInfo;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(DocumentCount, count),
                          IW_FIELD(DocumentCount, sourcePath),
                          IW_FIELD(DocumentCount, metaInfo)};
    }
};

// The note keys of an entry's metadata; the page counts from 1, as text.
struct NoteMetaDataEntity : JsonBean<NoteMetaDataEntity> {
    static constexpr const char* typeName = "NoteMetaDataEntity";
    std::optional<QString> note_page;
    std::optional<QString> note_fileId;
    std::optional<QString> note_pageId;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(NoteMetaDataEntity, note_page),
                          IW_FIELD(NoteMetaDataEntity, note_fileId),
                          IW_FIELD(NoteMetaDataEntity, note_pageId)};
    }
};

}  // namespace iw::knowledge_base
