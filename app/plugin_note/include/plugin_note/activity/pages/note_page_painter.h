#pragma once
// Paints a page: white, then the image stack from its last record (the background) to its
// first, each visible bitmap stretched over the page rectangle. Only the part inside the clip
// is drawn, so a page zoomed far beyond the view costs about as much as a fitted one.

#include <plugin_note/domain/usecases/get_layer_images_usecase.h>

#include <QPainter>
#include <QRectF>

namespace iw::plugin_note {

void paintNotePage(QPainter& painter, const QRectF& pageRect, const QRectF& clip, const note::LayerImageList& layers);

}  // namespace iw::plugin_note
