#include "IwProcess/inkwardenapi/file_queries.h"

#include "IwProcess/IwDataProcess/iw_data_operation_file.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"
#include "log/note_clock.h"
#include "log/note_log.h"

namespace notecore {
namespace {

// The frame of the two recognition readers: Begin, the empty-path answer, the path, the answer
// and the timed End line.
template <typename Answer, typename Read>
Answer timedFileQuery(std::string_view name, std::string_view answerLabel, std::string path, Answer emptyPathAnswer,
                      Read read) {
    NOTE_LOG(INFO) << name << " Begin.//////////";
    const WallTime start = noteClock().now();
    Answer answer = emptyPathAnswer;
    if (path.empty()) {
        NOTE_LOG(ERROR) << "file path empty";
    } else {
        NOTE_LOG(INFO) << "sFilePath:" << path;
        answer = read(std::move(path));
    }
    NOTE_LOG(INFO) << answerLabel << answer;
    NOTE_LOG(INFO) << log::costTime(std::string(name) + " End.//////////", start);
    return answer;
}

}  // namespace

std::string fetchFileIdFromFile(std::string path) {
    IwFileLoad load;
    if (!load.init_fileload(std::move(path))) {
        NOTE_LOG(ERROR) << "init_datafile failed";
        return "";
    }
    IwFileFeature feature;
    if (load.fetchFileFeature(feature) != 0) {
        NOTE_LOG(ERROR) << "fetchFileFeature error";
        return "";
    }
    if (feature.FILE_ID == "none") {
        NOTE_LOG(ERROR) << "FileId not set.";
        return "";
    }
    NOTE_LOG(INFO) << "FileId:" << feature.FILE_ID;
    return feature.FILE_ID;
}

std::string fetchFileRecognLanguageImpl(std::string path) {
    return timedFileQuery<std::string>("fetchFileRecognLanguage", "file recogn language:", std::move(path), "none",
                                       fetchFileRecognLanguageFromFeature);
}

std::int32_t fetchFileRecognTypeImpl(std::string path) {
    return timedFileQuery<std::int32_t>("fetchFileRecognType", "file recogn type:", std::move(path), -1,
                                        fetchFileRecognTypeFromFeature);
}

std::string fetchPageIdImpl(std::string path, std::int32_t page) {
    IwFileLoad load;
    if (!load.init_fileload(std::move(path))) {
        NOTE_LOG(ERROR) << "init_datafile error";
        return "";
    }
    IwPageFeature record;
    if (load.fetchPageFeature(record, page, PageFeatureMask::only({PageMaskEntry::PageId})) != 0) {
        NOTE_LOG(ERROR) << "fetchPageFeature error." << page;
        return "";
    }
    if (record.m_pageid == "none") {
        NOTE_LOG(ERROR) << "sPageId not set." << page;
        return "";
    }
    return record.m_pageid;
}

}  // namespace notecore
