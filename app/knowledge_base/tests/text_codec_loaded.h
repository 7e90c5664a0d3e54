#pragma once
// The text codec library, which the import reads files through, loaded from the build folder for
// as long as the test holds this.

#include "native_library/thread_library.h"
#include "test_support/run_task.h"
#include "text_codec_binding/text_codec_lib.h"

namespace iw::knowledge_base::test {

struct TextCodecLoaded {
    TextCodecLoaded() {
        text_codec::TextCodecLib::instance().resetForTests();
        setNativeLibraryFolder(QStringLiteral(IW_BIN_DIR));
        iw::test::runTask(text_codec::TextCodecLib::instance().init());
    }
    ~TextCodecLoaded() {
        text_codec::TextCodecLib::instance().resetForTests();
        setNativeLibraryFolder({});
    }
    TextCodecLoaded(const TextCodecLoaded&) = delete;
    TextCodecLoaded& operator=(const TextCodecLoaded&) = delete;
};

}  // namespace iw::knowledge_base::test
