#pragma once
// The PDF reader's side-panel controllers. Contents and keywords load through the registry's
// PDFLogic; the annotations load on a worker thread of their own (its own PDFProvider and
// NoteData, a copy of IsolateParams), which reports each inked mark page, each landscape flag it
// measured and each picture as a Msg map, then true. A failure inside the worker is logged and
// ends the load with true, so the panel never stays loading.

#include "document/doc/bean/isolate_params.h"
#include "document/doc/reader/side_panel_controllers.h"
#include "document/doc/utils/worker_port.h"

#include <QVariant>

#include <optional>

namespace iw::document {

class PDFMarkTocController : public MarkTocController {
    Q_OBJECT
public:
    static constexpr int kScrollMs = 500;

    static std::shared_ptr<PDFMarkTocController> get() { return getOrPut<PDFMarkTocController>(); }
    void onReady() override;

    double itemHeight() const { return itemHeight_; }
    // The first row's height, taken while none is known.
    void setItemHeight(double height);
    // Scrolls the list (after the current frame, over 500 ms) to the first entry at or after the
    // 0-based page; nothing when there is none or no row was measured. The offset, or none.
    std::optional<double> scrollToPage(int page);

signals:
    // The list is to scroll to the offset.
    void scrollRequested(double offset);

private:
    double itemHeight_ = 0;
};

class PDFMarkKeywordController : public MarkKeywordController {
    Q_OBJECT
public:
    static std::shared_ptr<PDFMarkKeywordController> get() { return getOrPut<PDFMarkKeywordController>(); }
    void onReady() override;
};

class PDFMarkAnnotationController : public MarkAnnotationController {
    Q_OBJECT
public:
    static std::shared_ptr<PDFMarkAnnotationController> get() { return getOrPut<PDFMarkAnnotationController>(); }
    void onReady() override;

    // The worker's body: runs on its own thread and reports through the channel.
    static void _loadMarkAnnotationIsolate(IsolateParams params, std::shared_ptr<WorkerPort::Channel> port);

private:
    void apply(const QVariant& message);

    std::unique_ptr<WorkerPort> port_;
};

}  // namespace iw::document
