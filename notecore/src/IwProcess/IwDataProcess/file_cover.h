#pragma once
// The cover of a note as a picture file in a folder the caller names. The first COVER_ key of the
// footer says where it comes from: COVER_0 (also without a key) a page of the note rendered at
// the cover size, normally the last; COVER_1 and COVER_2 a stored picture written as
// "cover.png", COVER_3 as "cover.jpg". Page covers are named "<page>.png". When the size is
// the library's full page size in either orientation, every name starts with "full_screen_".
// A picture that exists already is handed out unread unless the caller asks to regenerate it.

#include <cstdint>
#include <string>

namespace notecore {

struct FileCover {
    std::int32_t flag = 0;  // 1 when path names the written (or reused) picture
    std::string path;       // empty when flag is 0
};

// renderFlag 0 refuses page covers (" last page, do not generate png as cover"). A stored cover
// must have a length above 0 that fits in the file and must decode; its picture must be
// written. The temporary copy of a stored cover is removed on every path. The context is not
// used.
FileCover fetchFileCoverImpl(std::int64_t context, std::string path, int pageNumber, std::string coverDir,
                             std::int32_t width, std::int32_t height, std::int32_t renderFlag, bool regenerate);

}  // namespace notecore
