#pragma once
// One text of a known encoding decoded block by block through the text codec library: the
// library keeps a character cut by a block's end, and the byte order a byte-order mark chose,
// until the next block. The decoder owns the library's handle and frees it once, when it goes.
// Used on one thread.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace text_codec {

class StreamDecoder {
public:
    // Throws TextCodecDecodeError "使用编码 <encoding> 解码失败: <error>" for an encoding the
    // library refuses, as every call below does for the library's error.
    static StreamDecoder forEncoding(const QString& encoding);
    StreamDecoder(const StreamDecoder&) = delete;
    StreamDecoder& operator=(const StreamDecoder&) = delete;
    StreamDecoder(StreamDecoder&& other) noexcept;
    ~StreamDecoder();

    // The text of the block's complete characters (a leading byte-order mark of a UTF-8 label
    // kept as U+FEFF, as decodeWithSpecificEncoding keeps it).
    QString decode(const QByteArray& block);
    // The text of the last block and of what the decoder kept; a character left cut is malformed.
    QString finish(const QByteArray& lastBlock = {});

private:
    StreamDecoder(std::uint64_t handle, QString encoding) : handle_(handle), encoding_(std::move(encoding)) {}
    QString decodeBlock(const QByteArray& block, bool last);

    std::uint64_t handle_;
    QString encoding_;
    bool owned_ = true;
};

}  // namespace text_codec
