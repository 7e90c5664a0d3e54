#pragma once
// The render of the avatar crop: from the picture file's bytes at full resolution, the square
// the editor shows, mirrored and turned as it shows it. Everything (decode of the square alone
// with the EXIF orientation applied, mirror, quarter turns, encode) runs on one worker thread
// kept for the process, jobs one after another, so a large photo never stalls the window. A ".png"
// source gives PNG, anything else baseline JPEG at quality 85 (4:2:0). Throws CropRenderError
// for a picture that does not decode (or exceeds the reader's allocation limit), a rectangle
// outside the picture or a failed encode. Called from the UI thread.

#include "core/iw_error.h"

#include <QByteArray>
#include <QRectF>
#include <QSize>
#include <QString>
#include <qcoro/qcorotask.h>

namespace iw::assistant {

class CropRenderError : public IwError {
public:
    using IwError::IwError;
};

// What the editor holds of a picture: the file's bytes, the size it shows the picture at
// (oriented, downscaled when large), and the crop, mirror and turns in that picture's pixels.
struct CropEditorState {
    QByteArray rawData;
    QSize shownSize;
    QRectF cropRect;
    bool flipHorizontal = false;
    bool flipVertical = false;
    int quarterTurns = 0;  // clockwise; negative turns counter-clockwise
};

// extension: the source path's lower-case extension with its dot (".png", ".jpg").
QCoro::Task<QByteArray> cropImageData(QString extension, CropEditorState state);

// The same render, run on the calling thread (the worker runs this).
QByteArray renderCrop(const QString& extension, const CropEditorState& state);

}  // namespace iw::assistant
