#pragma once
// Writers of the header, blocks, footer and tail of a note file. Each writes at the stream's
// position and leaves the stream open on success; on failure it logs, closes the stream and
// clears the handle (what it wrote so far stays in the file).

#include "IwProcess/IwFileProcess/IwFileData/iw_file_index_module.h"
#include "IwProcess/iwprocessglobal/item_list.h"
#include "IwProcess/iwprocessglobal/iw_stream.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace notecore {

// Whether a module's items are written as given or first sorted in footer order.
enum class ItemOrder { AsGiven, FooterOrder };

// The type word and version, written at position 0.
bool writeHeaderStrToFile(IwStream& stream, std::string_view header);
// One block: the length's low 32 bits as int32, then the data. Refuses length 0 and no data.
bool writeDataToFile(IwStream& stream, const void* data, std::size_t length);
// The items as one module block (sorted in place first with FooterOrder). Refuses an empty
// list and an item isWritableItem refuses.
bool writeModuleItemToFile(IwStream& stream, ItemList& items, ItemOrder order);
// The footer index as one module block, offsets in decimal (sorted in place first with
// FooterOrder).
bool writeIndexToFile(IwStream& stream, IwFileIndexModule& index, ItemOrder order);
// "tail" and the footer's offset.
bool writeTailStrToFile(IwStream& stream, std::int32_t footerOffset);

// Appends the index, sorted, as a new footer and a tail naming it to the end of the file at
// path, then flushes, syncs and closes it.
bool writeIndexAndTailToFile(const char* path, IwFileIndexModule& index);

}  // namespace notecore
