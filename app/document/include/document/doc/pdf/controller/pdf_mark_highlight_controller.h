#pragma once
// The highlight list of the open PDF document, in the dependency registry while the reader
// lives: the document's own highlights and underlines and those of the mark file's records,
// by page. UI thread only.

#include "document/doc/bean/highlight_info.h"

#include "lib_base/dependency_registry.h"

#include <QList>
#include <QObject>

#include <memory>

namespace iw::document {

class PDFMarkHighlightController : public QObject, public Lifecycle {
    Q_OBJECT
public:
    // The registered controller, registered now when there is none.
    static std::shared_ptr<PDFMarkHighlightController> get();

    const QList<HighlightInfo>& highlights() const { return highlights_; }
    void setHighlights(QList<HighlightInfo> highlights);

    void onClose() override;

signals:
    void highlightsChanged();

private:
    QList<HighlightInfo> highlights_;
};

}  // namespace iw::document
