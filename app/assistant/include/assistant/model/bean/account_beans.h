#pragma once
// The beans of the account side of the cloud API: sign-in bodies and results, the profile, the
// binding state, file servers, feedback and the log-upload grant.

#include "assistant/generated/json/json_bean.h"

#include <optional>
#include <tuple>
#include <vector>

namespace iw::assistant {

// The signed-in user's profile: data of "user/query", kept encoded under "user" of the sign-in store.
struct UserInfoEntity : JsonBean<UserInfoEntity> {
    static constexpr const char* typeName = "UserInfoEntity";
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
    std::optional<QString> totalCapacity;
    std::optional<qint64> userId;
    std::optional<QString> userName;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(UserInfoEntity, address),
                          IW_FIELD(UserInfoEntity, avatarsUrl),
                          IW_FIELD(UserInfoEntity, birthday),
                          IW_FIELD(UserInfoEntity, countryCode),
                          IW_FIELD(UserInfoEntity, education),
                          IW_FIELD(UserInfoEntity, email),
                          IW_FIELD(UserInfoEntity, errorCode),
                          IW_FIELD(UserInfoEntity, errorMsg),
                          IW_FIELD(UserInfoEntity, fileServer),
                          IW_FIELD(UserInfoEntity, hobby),
                          IW_FIELD(UserInfoEntity, job),
                          IW_FIELD(UserInfoEntity, personalSign),
                          IW_FIELD(UserInfoEntity, sex),
                          IW_FIELD(UserInfoEntity, success),
                          IW_FIELD(UserInfoEntity, telephone),
                          IW_FIELD(UserInfoEntity, totalCapacity),
                          IW_FIELD(UserInfoEntity, userId),
                          IW_FIELD(UserInfoEntity, userName)};
    }

    // The avatar address: avatarsUrl without its eight characters after the tenth, Base64-decoded
    // byte by byte (Latin-1). The stored value itself when that fails; unset when unset.
    std::optional<QString> url() const;
};

// Body of the password sign-in; `password` is the digest made with the random code, never the password.
struct LoginParamsEntity : JsonBean<LoginParamsEntity> {
    static constexpr const char* typeName = "LoginParamsEntity";
    std::optional<QString> account;
    std::optional<qint64> equipment = 2;
    std::optional<qint64> loginMethod;
    std::optional<QString> password;
    std::optional<QString> countryCode;
    std::optional<QString> equipmentNo;
    std::optional<qint64> timestamp;
    std::optional<QString> browser;
    std::optional<QString> language;
    std::optional<QString> devices;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(LoginParamsEntity, account),
                          IW_FIELD(LoginParamsEntity, equipment),
                          IW_FIELD(LoginParamsEntity, loginMethod),
                          IW_FIELD(LoginParamsEntity, password),
                          IW_FIELD(LoginParamsEntity, countryCode),
                          IW_FIELD(LoginParamsEntity, equipmentNo),
                          IW_FIELD(LoginParamsEntity, timestamp),
                          IW_FIELD(LoginParamsEntity, browser),
                          IW_FIELD(LoginParamsEntity, language),
                          IW_FIELD(LoginParamsEntity, devices)};
    }
};

// Body of the sign-in with a verification code.
struct SmsLoginParamsEntity : JsonBean<SmsLoginParamsEntity> {
    static constexpr const char* typeName = "SmsLoginParamsEntity";
    std::optional<QString> countryCode;
    std::optional<qint64> equipment = 2;
    std::optional<QString> telephone;
    std::optional<QString> validCode;
    std::optional<QString> validCodeKey;
    std::optional<QString> devices;
    std::optional<QString> email;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(SmsLoginParamsEntity, countryCode),
                          IW_FIELD(SmsLoginParamsEntity, equipment),
                          IW_FIELD(SmsLoginParamsEntity, telephone),
                          IW_FIELD(SmsLoginParamsEntity, validCode),
                          IW_FIELD(SmsLoginParamsEntity, validCodeKey),
                          IW_FIELD(SmsLoginParamsEntity, devices),
                          IW_FIELD(SmsLoginParamsEntity, email)};
    }
};

// Body of the request for an SMS code.
struct SmsValidCodeParamsEntity : JsonBean<SmsValidCodeParamsEntity> {
    static constexpr const char* typeName = "SmsValidCodeParamsEntity";
    std::optional<QString> nationcode;
    std::optional<QString> telephone;
    std::optional<QString> redisKey;
    std::optional<QString> verifycode;
    std::optional<QString> equipment;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(SmsValidCodeParamsEntity, nationcode),
                          IW_FIELD(SmsValidCodeParamsEntity, telephone),
                          IW_FIELD(SmsValidCodeParamsEntity, redisKey),
                          IW_FIELD(SmsValidCodeParamsEntity, verifycode),
                          IW_FIELD(SmsValidCodeParamsEntity, equipment)};
    }
};

// Body of the request for an e-mail code.
struct MailValidCodeParamsEntity : JsonBean<MailValidCodeParamsEntity> {
    static constexpr const char* typeName = "MailValidCodeParamsEntity";
    std::optional<QString> email;
    std::optional<QString> language;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(MailValidCodeParamsEntity, email),
                          IW_FIELD(MailValidCodeParamsEntity, language)};
    }
};

// A registration body.
struct RegisterParamsEntity : JsonBean<RegisterParamsEntity> {
    static constexpr const char* typeName = "RegisterParamsEntity";
    std::optional<QString> password;
    std::optional<QString> countryCode;
    std::optional<QString> telephone;
    std::optional<QString> email;
    std::optional<QString> userName;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(RegisterParamsEntity, password),
                          IW_FIELD(RegisterParamsEntity, countryCode),
                          IW_FIELD(RegisterParamsEntity, telephone),
                          IW_FIELD(RegisterParamsEntity, email),
                          IW_FIELD(RegisterParamsEntity, userName)};
    }
};

// Answer of the random-code query: the salt of the next sign-in's password digest.
struct RandomCodeEntity : JsonBean<RandomCodeEntity> {
    static constexpr const char* typeName = "RandomCodeEntity";
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    std::optional<QString> randomCode;
    std::optional<bool> success;
    std::optional<qint64> timestamp;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(RandomCodeEntity, errorCode),
                          IW_FIELD(RandomCodeEntity, errorMsg),
                          IW_FIELD(RandomCodeEntity, randomCode),
                          IW_FIELD(RandomCodeEntity, success),
                          IW_FIELD(RandomCodeEntity, timestamp)};
    }
};

// Data of both sign-in answers; `token` is the new access token.
struct LoginResultEntity : JsonBean<LoginResultEntity> {
    static constexpr const char* typeName = "LoginResultEntity";
    std::optional<QString> avatarsUrl;
    std::optional<QString> counts;
    std::optional<QString> isBind;
    std::optional<QString> isBindEquipment;
    std::optional<QString> lastUpdateTime;
    std::optional<qint64> soldOutCount;
    std::optional<QString> token;
    std::optional<QString> userName;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(LoginResultEntity, avatarsUrl),
                          IW_FIELD(LoginResultEntity, counts),
                          IW_FIELD(LoginResultEntity, isBind),
                          IW_FIELD(LoginResultEntity, isBindEquipment),
                          IW_FIELD(LoginResultEntity, lastUpdateTime),
                          IW_FIELD(LoginResultEntity, soldOutCount),
                          IW_FIELD(LoginResultEntity, token),
                          IW_FIELD(LoginResultEntity, userName)};
    }
};

// Data of the tablet binding query; bindValue "U" unbound, "N" none, else bound.
struct BindStatusResultEntity : JsonBean<BindStatusResultEntity> {
    static constexpr const char* typeName = "BindStatusResultEntity";
    std::optional<bool> bindStatus = false;
    std::optional<QString> bindValue;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(BindStatusResultEntity, bindStatus),
                          IW_FIELD(BindStatusResultEntity, bindValue)};
    }
};

// Answer of the avatar upload.
struct AvatarUploadResult : JsonBean<AvatarUploadResult> {
    static constexpr const char* typeName = "AvatarUploadResult";
    std::optional<QString> avatarsUrl;
    std::optional<bool> success;
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(AvatarUploadResult, avatarsUrl),
                          IW_FIELD(AvatarUploadResult, success),
                          IW_FIELD(AvatarUploadResult, errorCode),
                          IW_FIELD(AvatarUploadResult, errorMsg)};
    }
};

// One file server the user may choose.
struct FileServerResultFileServerList : JsonBean<FileServerResultFileServerList> {
    static constexpr const char* typeName = "FileServerResultFileServerList";
    std::optional<QString> id;
    std::optional<QString> description;
    std::optional<QString> fileServer;
    std::optional<QString> language;
    std::optional<QString> sequence;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(FileServerResultFileServerList, id),
                          IW_FIELD(FileServerResultFileServerList, description),
                          IW_FIELD(FileServerResultFileServerList, fileServer),
                          IW_FIELD(FileServerResultFileServerList, language),
                          IW_FIELD(FileServerResultFileServerList, sequence)};
    }
};

// Answer of the file-server list.
struct FileServerResultEntity : JsonBean<FileServerResultEntity> {
    static constexpr const char* typeName = "FileServerResultEntity";
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    std::optional<std::vector<FileServerResultFileServerList>> fileServerList;
    std::optional<bool> success;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(FileServerResultEntity, errorCode),
                          IW_FIELD(FileServerResultEntity, errorMsg),
                          IW_FIELD(FileServerResultEntity, fileServerList),
                          IW_FIELD(FileServerResultEntity, success)};
    }
};

// Data of the handwriting-language query: the package to download.
struct RecognitionFileEntity : JsonBean<RecognitionFileEntity> {
    static constexpr const char* typeName = "RecognitionFileEntity";
    std::optional<QString> url;
    std::optional<QString> md5;
    std::optional<QString> size;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(RecognitionFileEntity, url),
                          IW_FIELD(RecognitionFileEntity, md5),
                          IW_FIELD(RecognitionFileEntity, size)};
    }
};

// Answer of the log-upload application: where and how the log archive may be stored.
struct UploadLogFileApplyResponse : JsonBean<UploadLogFileApplyResponse> {
    static constexpr const char* typeName = "UploadLogFileApplyResponse";
    std::optional<QString> authorization;
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    std::optional<QString> xamzDate;
    std::optional<bool> success = false;
    std::optional<QString> url;
    std::optional<QString> accessKeyId;
    std::optional<QString> accessKeySecret;
    std::optional<QString> endpoint;
    std::optional<QString> bucketName;
    std::optional<QString> innerName;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(UploadLogFileApplyResponse, authorization),
                          IW_FIELD(UploadLogFileApplyResponse, errorCode),
                          IW_FIELD(UploadLogFileApplyResponse, errorMsg),
                          IW_FIELD(UploadLogFileApplyResponse, xamzDate),
                          IW_FIELD(UploadLogFileApplyResponse, success),
                          IW_FIELD(UploadLogFileApplyResponse, url),
                          IW_FIELD(UploadLogFileApplyResponse, accessKeyId),
                          IW_FIELD(UploadLogFileApplyResponse, accessKeySecret),
                          IW_FIELD(UploadLogFileApplyResponse, endpoint),
                          IW_FIELD(UploadLogFileApplyResponse, bucketName),
                          IW_FIELD(UploadLogFileApplyResponse, innerName)};
    }
};

// Body of the feedback mail.
struct SendFeedbackInfoRequest : JsonBean<SendFeedbackInfoRequest> {
    static constexpr const char* typeName = "SendFeedbackInfoRequest";
    std::optional<QString> email;
    std::optional<QString> equipmentNo;
    std::optional<QString> language;
    std::optional<QString> logId;
    std::optional<QString> message;
    std::optional<QString> picture;
    std::optional<QString> source;
    std::optional<QString> type;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(SendFeedbackInfoRequest, email),
                          IW_FIELD(SendFeedbackInfoRequest, equipmentNo),
                          IW_FIELD(SendFeedbackInfoRequest, language),
                          IW_FIELD(SendFeedbackInfoRequest, logId),
                          IW_FIELD(SendFeedbackInfoRequest, message),
                          IW_FIELD(SendFeedbackInfoRequest, picture),
                          IW_FIELD(SendFeedbackInfoRequest, source),
                          IW_FIELD(SendFeedbackInfoRequest, type)};
    }
};

// A bare answer.
struct SimpleEntity : JsonBean<SimpleEntity> {
    static constexpr const char* typeName = "SimpleEntity";
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    std::optional<bool> success;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(SimpleEntity, errorCode),
                          IW_FIELD(SimpleEntity, errorMsg),
                          IW_FIELD(SimpleEntity, success)};
    }
};

// One application release record.
struct SimpleVoList : JsonBean<SimpleVoList> {
    static constexpr const char* typeName = "SimpleVoList";
    std::optional<QString> appEnvironment;
    std::optional<QString> appName;
    std::optional<QString> appVersion;
    std::optional<QString> auditingFlag;
    std::optional<QString> deployFlag;
    std::optional<QString> fileName;
    std::optional<qint64> id;
    std::optional<QString> opTime;
    std::optional<QString> opUser;
    std::optional<QString> packageName;
    std::optional<QString> updateFlag;
    std::optional<QString> versionNo;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(SimpleVoList, appEnvironment),
                          IW_FIELD(SimpleVoList, appName),
                          IW_FIELD(SimpleVoList, appVersion),
                          IW_FIELD(SimpleVoList, auditingFlag),
                          IW_FIELD(SimpleVoList, deployFlag),
                          IW_FIELD(SimpleVoList, fileName),
                          IW_FIELD(SimpleVoList, id),
                          IW_FIELD(SimpleVoList, opTime),
                          IW_FIELD(SimpleVoList, opUser),
                          IW_FIELD(SimpleVoList, packageName),
                          IW_FIELD(SimpleVoList, updateFlag),
                          IW_FIELD(SimpleVoList, versionNo)};
    }
};

// A page of release records.
struct SimpleResult : JsonBean<SimpleResult> {
    static constexpr const char* typeName = "SimpleResult";
    std::optional<qint64> pages;
    std::optional<qint64> size;
    std::optional<qint64> total;
    std::optional<std::vector<SimpleVoList>> voList;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(SimpleResult, pages),
                          IW_FIELD(SimpleResult, size),
                          IW_FIELD(SimpleResult, total),
                          IW_FIELD(SimpleResult, voList)};
    }
};

}  // namespace iw::assistant
