/*
 * Takes a confirmed crop from rendering to upload. confirm() holds cropping at true while it
 * renders and writes, and sets it back on success and failure alike. Only a written file closes
 * the page and goes on to the profile.
 */
#include "assistant/ui/page/picture_clip/picture_clip_logic.h"

#include "assistant/ui/page/registered.h"
#include "assistant/ui/page/user_info/user_info_logic.h"
#include "lib_base/guarded_context.h"
#include "lib_base/routing/page_navigation.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace iw::assistant {

PictureClipLogic::PictureClipLogic(QString imagePath, QWidget* page) : imagePath_(std::move(imagePath)), page_(page) {}

QString PictureClipLogic::targetPath() const {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
        .filePath(QFileInfo(imagePath_).fileName() + QStringLiteral(".jpg"));
}

QCoro::Task<> PictureClipLogic::confirm(std::optional<CropEditorState> state) {
    // A second call during a render returns here, so two renders never write the same target.
    if (!state || cropping.value()) co_return;
    cropping.setValue(true);
    // The controller may be destroyed while the render is awaited; the pointer is then null, and
    // no member may be touched.
    const QPointer<PictureClipLogic> self(this);
    const QString extension = QLatin1Char('.') + QFileInfo(imagePath_).suffix().toLower();
    const QString target = targetPath();
    bool written = false;
    try {
        QCoro::Task<QByteArray> rendering = cropImageData(extension, std::move(*state));
        const QByteArray bytes = co_await std::move(rendering);
        if (!self) co_return;
        QDir().mkpath(QFileInfo(target).absolutePath());
        const QString failure = replaceFileDurably(target, bytes, beforeRename);
        if (!failure.isEmpty()) throw CropRenderError(failure);
        written = true;
    } catch (const std::exception&) {
        if (self) console(QStringLiteral("error"));
    }
    if (!self) co_return;
    cropping.setValue(false);
    if (!written) co_return;
    // Closing may destroy the page and this controller with it, so the lines after it use only
    // locals.
    routing::closePage(page_);
    if (const auto profile = registered<UserInfoLogic>()) startDetached(profile->uploadPhoto(target));
}

}  // namespace iw::assistant
