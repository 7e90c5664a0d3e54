#pragma once
// The crop page's controller: the picked picture's path and whether a render runs. confirm()
// renders the editor's state, writes the result to "<cache folder>/<file name>.jpg" through
// the sibling-file writer (a PNG keeps its PNG bytes under "<name>.png.jpg"), closes the page
// and hands the file to the profile's uploadPhoto. Any failure prints "error" on the console
// and the page stays. UI thread only.

#include "assistant/common/crop_editor_helper.h"
#include "core/durable_file.h"
#include "lib_base/console.h"
#include "lib_base/ui/observable_bool.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

namespace iw::assistant {

class PictureClipLogic : public QObject {
    Q_OBJECT
public:
    explicit PictureClipLogic(QString imagePath, QWidget* page = nullptr);

    const QString& imagePath() const { return imagePath_; }
    // Where the render goes.
    QString targetPath() const;

    QCoro::Task<> confirm(std::optional<CropEditorState> state);

    ui::ObservableBool cropping{false};
    // Test seams: the console and the writer's step before its rename.
    ConsolePrinter console = printToStdout;
    BeforeRename beforeRename{};

private:
    QString imagePath_;
    QPointer<QWidget> page_;
};

}  // namespace iw::assistant
