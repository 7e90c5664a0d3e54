// The one-picture page writer, read back by peer tools: PNGs without alpha go in undecoded, those
// with 8-bit alpha run-length coded, the others are drawn; every way mutool shows each pixel of
// the picture, fitted and centred on its page.

#include "channel_gap.h"

#include <plugin_note/domain/utils/pdf_page_writer.h>
#include <plugin_note/domain/utils/png_image_stream.h>

#include <test_support/run_program.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <zlib.h>

namespace iw::note {
namespace {

// Every sample differs from its neighbours, so each PNG row filter and every pixel shows; the
// first rows are flat, for runs longer than a run-length code holds.
QImage patterned(QImage::Format format) {
    const QSize size(300, 23);  // 300 bits leave the last byte of a 1-bit row half used
    if (format == QImage::Format_Indexed8 || format == QImage::Format_Mono) {
        QImage picture(size, format);
        // The palette is filled before any pixel, because on an indexed picture setPixel takes a
        // palette index and refuses one outside the table. At i = 15 red is 240 and green 120;
        // only blue, 795, needs the mask.
        const int colours = format == QImage::Format_Mono ? 2 : 16;
        for (int i = 0; i < colours; ++i) picture.setColor(i, qRgb(i * 16, 255 - i * 9, (i * 53) & 255));
        // Below the flat rows, steps of 3 along a row and 5 down a column keep neighbours apart.
        // With two colours this gives a chessboard: (1, 3) is 18 % 2 = 0 and (2, 3) is 21 % 2 = 1.
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) picture.setPixel(x, y, y < 3 ? 0u : static_cast<uint>((x * 3 + y * 5) % colours));
        return picture;
    }
    QImage picture(size, format);
    // qRgb keeps the low eight bits of each channel, so red wraps: x = 40 gives 280, stored as 24.
    // The colours are opaque, also in formats with alpha.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) picture.setPixel(x, y, y < 3 ? qRgb(250, 250, 250) : qRgb(x * 7, y * 11, (x * y * 13) & 255));
    return picture;
}

QByteArray pngOf(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

QByteArray chunk(const QByteArray& type, const QByteArray& data) {
    QByteArray body = type + data;
    // The checksum covers type and data but not the length, and the length counts the data alone.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.constData()), static_cast<uInt>(body.size()));
    QByteArray length(4, '\0');
    QByteArray sum(4, '\0');
    for (int i = 0; i < 4; ++i) {
        // Both numbers go most significant byte first: 13 bytes of data give 00 00 00 0d.
        length[i] = static_cast<char>((data.size() >> (24 - 8 * i)) & 255);
        sum[i] = static_cast<char>((crc >> (24 - 8 * i)) & 255);
    }
    return length + body + sum;
}

// A greyscale PNG with 8-bit alpha (Qt writes such pictures as RGBA): unfiltered rows, half of
// them half transparent.
QByteArray greyAlphaPng() {
    const int width = 40;
    const int height = 9;
    QByteArray header;
    // Each side becomes eight hex digits and so four big-endian bytes: 40 is 28 in hex, padded to
    // 00000028.
    for (const int value : {width, height}) header += QByteArray::fromHex(QByteArray::number(value, 16).rightJustified(8, '0'));
    header += QByteArray::fromHex("0804000000");  // 8 bits, grey and alpha, deflate, filters, not interlaced
    QByteArray rows;
    for (int y = 0; y < height; ++y) {
        // Each row opens with its filter type, 0 for none, so it takes 1 + 40 * 2 = 81 bytes.
        rows += '\0';
        for (int x = 0; x < width; ++x) {
            rows += static_cast<char>(x * 6);
            rows += static_cast<char>(y % 2 ? 128 : 255);
        }
    }
    // qCompress puts a four-byte length of its own before the zlib stream; IDAT holds the stream
    // alone, so those bytes are dropped.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", qCompress(rows).mid(4)) + chunk("IEND", {});
}

QImage translucent() {
    QImage picture = patterned(QImage::Format_ARGB32);
    // This row takes every alpha from 0 to 255 and starts again at x = 256; the other rows stay
    // opaque.
    for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, 5, qRgba(x % 256, 100, 0, x % 256));
    return picture;
}

enum class Stored { asItIs, runLength, runLengthMasked, drawn };

// One picture and what is expected of it. The name becomes part of the test's name, so it must be
// unique and made of letters and digits.
struct Case {
    const char* name;
    QByteArray png;
    Stored stored;
    int tolerance;  // per channel, between mutool's page and the picture
};

class PdfPageWriterTest : public ::testing::TestWithParam<Case> {};

TEST_P(PdfPageWriterTest, EveryPixelOfThePictureFittedAndCentredOnItsPage) {
    QTemporaryDir folder;
    // Decoded from the bytes the writer gets, so the page is compared with what the PNG holds, not
    // with the picture it was made from.
    const QImage picture = QImage::fromData(GetParam().png);
    const QString png = folder.filePath(QStringLiteral("p.png"));
    QFile file(png);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(GetParam().png) == GetParam().png.size());
    file.close();
    // 40 points wider than the picture: it fills the height, 20 points of margin either side.
    const QSize page = picture.size() + QSize(40, 0);
    const QString pdf = folder.filePath(QStringLiteral("p.pdf"));
    QString error;
    ASSERT_EQ(writePicturePdf({{png, page}}, pdf, &error), 1) << error.toStdString();

    QFile written(pdf);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    const Stored stored = GetParam().stored;
    // Predictor 15 tells a PDF reader to undo PNG row filters, which fits rows carried over still
    // filtered.
    EXPECT_EQ(bytes.contains("/Predictor 15"), stored == Stored::asItIs);
    EXPECT_EQ(bytes.contains("/RunLengthDecode"), stored == Stored::runLength || stored == Stored::runLengthMasked);
    // Whether a drawn picture brings a soft mask is left open.
    if (stored != Stored::drawn) {
        EXPECT_EQ(bytes.contains("/SMask"), stored == Stored::runLengthMasked);
    }
    const test::ProgramResult check = test::runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
    EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();
    const QString drawn = folder.filePath(QStringLiteral("drawn.png"));
    // At 72 dots per inch a point is a pixel, so the 340 by 23 point page comes out at 340 by 23
    // pixels and compares without scaling.
    test::runProgram(QStringLiteral("mutool"), {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("72"),
                                                QStringLiteral("-o"), drawn, pdf, QStringLiteral("1")});
    const QImage shown(drawn);
    // This also catches a failed mutool run, since an image that did not load measures 0 by 0.
    ASSERT_EQ(shown.size(), page);
    QImage expected(page, QImage::Format_RGB32);
    expected.fill(Qt::white);
    // Translucent pixels blend with the white page here too. The temporary painter ends with this
    // statement, so the drawing is complete before the comparison.
    QPainter(&expected).drawImage(20, 0, picture);
    EXPECT_LE(test_pictures::largestChannelGap(shown, expected), GetParam().tolerance);
}

// A tolerance of 1 goes to pictures with 16-bit samples or real translucency, where rounding to 8
// bits may differ between programs. OpaqueAlpha has an alpha channel but no transparent pixel, so
// it must get no soft mask.
INSTANTIATE_TEST_SUITE_P(Pictures, PdfPageWriterTest,
                         ::testing::Values(Case{"Grey", pngOf(patterned(QImage::Format_Grayscale8)), Stored::asItIs, 0},
                                           Case{"Grey16", pngOf(patterned(QImage::Format_Grayscale16)), Stored::asItIs, 1},
                                           Case{"Rgb", pngOf(patterned(QImage::Format_RGB32)), Stored::asItIs, 0},
                                           Case{"Palette", pngOf(patterned(QImage::Format_Indexed8)), Stored::asItIs, 0},
                                           Case{"OneBit", pngOf(patterned(QImage::Format_Mono)), Stored::asItIs, 0},
                                           Case{"OpaqueAlpha", pngOf(patterned(QImage::Format_ARGB32)), Stored::runLength, 0},
                                           Case{"Translucent", pngOf(translucent()), Stored::runLengthMasked, 1},
                                           Case{"GreyAlpha", greyAlphaPng(), Stored::runLengthMasked, 1},
                                           Case{"Alpha16", pngOf(patterned(QImage::Format_RGBA64)), Stored::drawn, 1}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// IHDR takes 4 bytes of length, 4 of type, 13 of data and 4 of checksum. Chunks inserted here come
// before the image data.
constexpr qsizetype afterHeader = 8 + 25;  // the signature and the IHDR chunk

TEST(PngImageStreamTest, OnlyWholeUndamagedPicturesOfTheKindsTakenAreRead) {
    const QByteArray rgb = pngOf(patterned(QImage::Format_RGB32));
    const std::optional<PngImageStream> stream = readPngImageStream(rgb);
    ASSERT_TRUE(stream);
    EXPECT_FALSE(stream->alpha);
    EXPECT_EQ(stream->size, QSize(300, 23));
    EXPECT_EQ(stream->colours, 3);
    EXPECT_EQ(stream->bitDepth, 8);
    EXPECT_TRUE(stream->palette.isEmpty());

    QByteArray interlaced = rgb;
    // Offset 16 is where the IHDR data starts; its last byte, the interlace method, turns from 0
    // to 1. The checksum is made anew, so only the interlacing can cause the refusal.
    interlaced.replace(8, 25, chunk("IHDR", rgb.mid(16, 12) + '\1'));
    QByteArray damaged = rgb;
    // Past 4 bytes of length and 4 of type, this is the fifth data byte of the next chunk. Its
    // checksum is left alone and no longer matches.
    damaged[afterHeader + 12] = static_cast<char>(damaged[afterHeader + 12] ^ 1);
    const QByteArray transparent = rgb.left(afterHeader) + chunk("tRNS", QByteArray(6, '\0')) + rgb.mid(afterHeader);
    // A capital first letter marks a chunk as critical: a reader that does not know it must not go
    // on.
    const QByteArray unknownCritical = rgb.left(afterHeader) + chunk("ABCD", "x") + rgb.mid(afterHeader);
    // Cutting 12 bytes removes exactly the empty IEND chunk, so the image data is complete and
    // only the end is absent.
    for (const auto& [name, bytes] : {std::pair{"interlaced", interlaced}, {"damaged", damaged}, {"cut short", rgb.chopped(12)},
                                      {"transparent colour", transparent}, {"unknown critical chunk", unknownCritical},
                                      {"16-bit alpha", pngOf(patterned(QImage::Format_RGBA64))}})
        EXPECT_FALSE(readPngImageStream(bytes)) << name;
    // A small first letter marks a chunk that may be skipped. The explicit length keeps the bytes
    // from the NUL on.
    const QByteArray hint = rgb.left(afterHeader) + chunk("tEXt", QByteArray("Comment\0x", 9)) + rgb.mid(afterHeader);
    EXPECT_TRUE(readPngImageStream(hint));
}

}  // namespace
}  // namespace iw::note
