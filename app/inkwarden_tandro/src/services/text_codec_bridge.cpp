/*
 * Awaits the codec library's init, so this step ends together with it.
 */
#include "services/text_codec_bridge.h"

#include "text_codec_binding/text_codec_lib.h"

namespace iw::shell {

QCoro::Task<> TextCodecBridge::init() { co_await text_codec::TextCodecLib::instance().init(); }

}  // namespace iw::shell
