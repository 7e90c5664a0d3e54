#pragma once
// A block of rows on a panel of the surface colour with corners rounded by 7, so that rows
// grouped on the about, settings and profile pages read as one block.

class QWidget;

namespace iw::assistant {

// Wraps the block in the panel (which takes ownership) and returns the panel.
QWidget* blockBackground(QWidget* block);

}  // namespace iw::assistant
