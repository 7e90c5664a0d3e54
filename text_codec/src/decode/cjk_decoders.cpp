// The encoding standard's multi-byte decoders over its indexes. "Prepending" bytes to the
// stream, as the standard's algorithms say, is stepping the read position back over them: they
// are always the bytes just read.

#include "decode/decoders.h"

#include "encoding_indexes.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace text_codec::decode {
namespace {

// Being constexpr and free of state, both helpers can serve the lambdas below without a capture;
// inRange includes both ends.
constexpr bool isAscii(std::uint8_t b) { return b < 0x80; }
constexpr bool inRange(std::uint8_t b, std::uint8_t low, std::uint8_t high) { return b >= low && b <= high; }

// Folds two misses into one answer: a pointer outside the array and an entry holding -1 both give
// -1. The sign is tested first because a negative pointer cast to size_t would become a huge
// number.
template <std::size_t N>
std::int32_t lookUp(const std::int32_t (&index)[N], std::int64_t pointer) {
    return pointer >= 0 && std::size_t(pointer) < N ? index[pointer] : -1;
}

// The gb18030 ranges code point of a four-byte pointer, -1 for none.
std::int32_t rangesCodePoint(std::int64_t pointer) {
    // The upper bound is where the linear part ends: 1237575 gives 0x10000 + 1048575 = 0x10FFFF,
    // the last code point there is.
    if ((pointer > 39419 && pointer < 189000) || pointer > 1237575) return -1;
    // This pointer is answered apart from the table, so the test has to come before the search,
    // which would count it as part of some run.
    if (pointer == 7457) return 0xE7C7;
    // From here pointers and code points rise together: bytes 90 30 81 30 give 15 * 12600 =
    // 189000, hence U+10000.
    if (pointer >= 189000) return std::int32_t(0x10000 + pointer - 189000);
    constexpr std::size_t pairs = std::size(indexes::gb18030_ranges) / 2;
    // The answer stays within [low, high). Pair 0 is never compared, so the search relies on the
    // table being sorted by pointer and its first pair starting at or below every pointer asked
    // for.
    std::size_t low = 0, high = pairs;  // the last pair whose pointer is <= pointer
    while (high - low > 1) {
        const std::size_t middle = (low + high) / 2;
        if (indexes::gb18030_ranges[middle * 2] <= pointer)
            low = middle;
        else
            high = middle;
    }
    // A pair holds the start of a run, and the distance into the run is added to its code point:
    // with a pair (0, 0x80), pointer 5 gives 0x85.
    return std::int32_t(indexes::gb18030_ranges[low * 2 + 1] + pointer - indexes::gb18030_ranges[low * 2]);
}

// The frame of the double-byte decoders: ASCII passes; a lead byte takes the next byte as its
// trail and `pair` emits their code points or answers false, and then an ASCII trail is read
// again and the pair costs one U+FFFD; any other byte goes to `single`, which emits or answers
// false for an error. A lead byte at the end is an error, or left unread when more follows.
template <class IsLead, class Single, class Pair>
std::size_t decodeDoubleByte(Input bytes, Output& out, End end, IsLead isLead, Single single, Pair pair) {
    // i stands just past the last byte taken, so returning i - 1 or stepping i back by one hands
    // exactly that byte back.
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        const std::uint8_t b = bytes[i++];
        if (isAscii(b)) {
            out.emit(b);
        } else if (!isLead(b)) {
            // `single` must emit nothing when it answers false, since the U+FFFD stands in place
            // of the byte. The same holds for `pair` below.
            if (!single(b, out)) out.error();
        } else if (i == n) {
            // For bytes 41 81 with more to come, i is 2 here and the answer 1 leaves the lead 81
            // to the caller.
            if (end == End::More) return i - 1;
            out.error();
        } else {
            const std::uint8_t trail = bytes[i++];
            if (pair(b, trail, out)) continue;
            // Keeps a stray lead from swallowing plain text: 81 20 in EUC-KR gives U+FFFD and then
            // the space. A trail of 80 or above is consumed along with its lead.
            if (isAscii(trail)) --i;
            out.error();
        }
    }
    return n;
}

// For encodings where a byte that is neither ASCII nor a lead means nothing, such as 80 and FF in
// Big5 and EUC-KR.
constexpr auto noSingleBytes = [](std::uint8_t, Output&) { return false; };

// Emits the index's code point; false when the pointer has none.
template <std::size_t N>
bool emitFrom(const std::int32_t (&index)[N], std::int64_t pointer, Output& out) {
    const std::int32_t codePoint = lookUp(index, pointer);
    if (codePoint < 0) return false;
    out.emit(char32_t(codePoint));
    return true;
}

}  // namespace

// Has its own loop because a sequence may take two or four bytes. After the lead, i points at the
// second byte, which is looked at without being consumed, so an error branch that leaves i alone
// has the later bytes read again.
std::size_t decodeGb18030(Input bytes, Output& out, End end) {
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        const std::uint8_t b = bytes[i++];
        // A sequence that the end cuts off is read again from its lead with the next bytes.
        const bool cutOff = end == End::More && (i == n || (inRange(bytes[i], 0x30, 0x39) && i + 3 > n));
        // Needs three bytes from i on for a four-byte sequence: 81 30 81 has i = 1 and n = 3, so 1
        // + 3 > 3 and the lead is left unread. The single bytes 80 and FF are excluded because
        // they never wait for a trail. Past this line, running out of input can happen at
        // End::Final alone.
        if (!isAscii(b) && b != 0x80 && b != 0xFF && cutOff) return i - 1;
        if (isAscii(b)) {
            out.emit(b);
        } else if (b == 0x80) {
            // Byte 80 by itself is the euro sign.
            out.emit(0x20AC);
        } else if (b == 0xFF) {
            out.error();
        } else if (i == n) {
            out.error();  // a lead byte at the end
        } else if (const std::uint8_t second = bytes[i]; inRange(second, 0x30, 0x39)) {
            // A four-byte sequence: lead, digit, byte 81-FE, digit.
            if (i + 1 == n) {
                out.error();
                // One U+FFFD covers lead and digit; without this jump the digit would also come
                // out as text.
                i = n;
            } else if (const std::uint8_t third = bytes[i + 1]; !inRange(third, 0x81, 0xFE)) {
                // For 81 30 41 the output is U+FFFD, then "0" and "A".
                out.error();  // the digit and what follows are read again
            } else if (i + 2 == n) {
                out.error();
                i = n;
            } else if (const std::uint8_t fourth = bytes[i + 2]; !inRange(fourth, 0x30, 0x39)) {
                out.error();  // second, third and fourth are read again
            } else {
                // A mixed-radix number: 10 last digits, 126 third bytes (10 * 126 = 1260) and 10
                // second digits (12600). Bytes 84 31 A4 39 give 37800 + 1260 + 350 + 9 = 39419,
                // the last pointer before the gap in rangesCodePoint.
                const std::int64_t pointer =
                    std::int64_t(b - 0x81) * 12600 + (second - 0x30) * 1260 + (third - 0x81) * 10 + (fourth - 0x30);
                // The sequence is well formed, so all of it is consumed even if its pointer has no
                // code point, and costs one U+FFFD.
                i += 3;
                if (const std::int32_t codePoint = rangesCodePoint(pointer); codePoint >= 0)
                    out.emit(char32_t(codePoint));
                else
                    out.error();
            }
        } else {
            ++i;
            // 7F is no trail, so trails above it move down by one to keep pointers dense: 7E gives
            // 62 and 80 gives 63. That makes 63 + 127 = 190 trails for a lead.
            const std::int32_t offset = second < 0x7F ? 0x40 : 0x41;
            std::int32_t codePoint = -1;
            if (inRange(second, 0x40, 0x7E) || inRange(second, 0x80, 0xFE))
                codePoint = lookUp(indexes::gb18030, std::int64_t(b - 0x81) * 190 + (second - offset));
            if (codePoint >= 0) {
                out.emit(char32_t(codePoint));
            } else {
                // The same rule as in decodeDoubleByte: an ASCII second byte survives a failed
                // pair.
                if (isAscii(second)) --i;
                out.error();
            }
        }
    }
    return n;
}

std::size_t decodeBig5(Input bytes, Output& out, End end) {
    return decodeDoubleByte(bytes, out, end, [](std::uint8_t b) { return inRange(b, 0x81, 0xFE); }, noSingleBytes,
                     [](std::uint8_t lead, std::uint8_t trail, Output& o) {
                         if (!inRange(trail, 0x40, 0x7E) && !inRange(trail, 0xA1, 0xFE)) return false;
                         // A lead has 63 + 94 = 157 trails. Subtracting 0x62 closes the gap
                         // between the two ranges: 7E gives 62 and A1 gives 63.
                         const std::int64_t pointer = std::int64_t(lead - 0x81) * 157 + (trail - (trail < 0x7F ? 0x40 : 0x62));
                         // Four pointers stand for a letter and a combining mark.
                         switch (pointer) {
                         // The index holds a single code point per pointer, so pairs of code
                         // points are answered before the lookup. Bytes 88 62 give 7 * 157 + 34 =
                         // 1133.
                         case 1133: o.emit(0x00CA), o.emit(0x0304); return true;
                         case 1135: o.emit(0x00CA), o.emit(0x030C); return true;
                         case 1164: o.emit(0x00EA), o.emit(0x0304); return true;
                         case 1166: o.emit(0x00EA), o.emit(0x030C); return true;
                         default: return emitFrom(indexes::big5, pointer, o);
                         }
                     });
}

std::size_t decodeEucJp(Input bytes, Output& out, End end) {
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        const std::uint8_t b = bytes[i++];
        if (isAscii(b)) {
            out.emit(b);
            continue;
        }
        const bool lead = b == 0x8E || b == 0x8F || inRange(b, 0xA1, 0xFE);
        // Tested before the error branch, so a lead at the end of a block waits for its trail,
        // while at End::Final it is malformed.
        if (lead && i == n && end == End::More) return i - 1;
        if (!lead || i == n) {
            out.error();
            continue;
        }
        std::uint8_t first = b;
        std::uint8_t trail = bytes[i++];
        // Half-width katakana: 8E B1 gives 0xFF61 + 0x10 = U+FF71. With another trail, 8E falls
        // through to the range test below, fails it as a first byte and becomes an error.
        if (first == 0x8E && inRange(trail, 0xA1, 0xDF)) {
            out.emit(0xFF61 - 0xA1 + trail);
            continue;
        }
        bool jis0212 = false;
        if (first == 0x8F && inRange(trail, 0xA1, 0xFE)) {
            if (i == n) {
                // Both 8F and the byte after it have been taken, so the sequence starts two back.
                if (end == End::More) return i - 2;
                out.error();
                continue;
            }
            jis0212 = true;
            // Shifts the three-byte form into the two-byte one, so that the same range test and
            // pointer formula serve both indexes.
            first = trail;
            trail = bytes[i++];
        }
        std::int32_t codePoint = -1;
        if (inRange(first, 0xA1, 0xFE) && inRange(trail, 0xA1, 0xFE)) {
            // Rows of 94: A4 A2 gives 3 * 94 + 1 = 283, the hiragana U+3042.
            const std::int64_t pointer = std::int64_t(first - 0xA1) * 94 + (trail - 0xA1);
            codePoint = jis0212 ? lookUp(indexes::jis0212, pointer) : lookUp(indexes::jis0208, pointer);
        }
        if (codePoint >= 0) {
            out.emit(char32_t(codePoint));
        } else {
            // In the three-byte form too, just the final byte can go back: 8F A1 41 gives one
            // U+FFFD and then "A".
            if (isAscii(trail)) --i;
            out.error();
        }
    }
    return n;
}

std::size_t decodeIso2022Jp(Input bytes, Output& out, End end) {
    if (end == End::More) return 0;  // the escapes' state spans the text: read at the end
    enum class State { Ascii, Roman, Katakana, LeadByte, TrailByte, EscapeStart, Escape };
    // `state` also passes through the middle of pairs and escapes; `outputState` keeps the
    // character set last chosen, to which a failed escape returns.
    State state = State::Ascii, outputState = State::Ascii;
    std::uint8_t lead = 0;
    // True from an accepted escape until a byte other than 1B is read as text or an escape fails.
    // A further escape accepted while it is true had no text before it.
    bool outputFlag = false;
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    for (;;) {
        const bool atEnd = i == n;
        // The 0 at the end is a filler, so every state has to test atEnd before it trusts b.
        const std::uint8_t b = atEnd ? 0 : bytes[i++];
        switch (state) {
        case State::Ascii:
        case State::Roman:
        case State::Katakana:
        case State::LeadByte:
            // The sole way out of the loop. The other states turn the end into an error and move
            // to one of these four, so an unfinished sequence is reported before returning.
            if (atEnd) return n;
            if (b == 0x1B) {
                state = State::EscapeStart;
                continue;
            }
            outputFlag = false;
            if (state == State::Ascii && b <= 0x7F && b != 0x0E && b != 0x0F) {
                out.emit(b);
            } else if (state == State::Roman && b <= 0x7F && b != 0x0E && b != 0x0F) {
                // The Roman set differs from ASCII in two places: 5C is the yen sign and 7E the
                // overline.
                out.emit(b == 0x5C ? 0x00A5 : b == 0x7E ? 0x203E : char32_t(b));
            } else if (state == State::Katakana && inRange(b, 0x21, 0x5F)) {
                out.emit(0xFF61 - 0x21 + b);
            } else if (state == State::LeadByte && inRange(b, 0x21, 0x7E)) {
                lead = b;
                state = State::TrailByte;
            } else {
                out.error();
            }
            continue;
        case State::TrailByte:
            if (atEnd) {
                // The lone lead is spent on this one U+FFFD; the next pass finds the end in
                // LeadByte and returns.
                state = State::LeadByte;
                out.error();
                continue;
            }
            // The escape cuts the pair short: the pending lead costs one U+FFFD, but the escape
            // itself is still followed.
            if (b == 0x1B) {
                state = State::EscapeStart;
                out.error();
                continue;
            }
            state = State::LeadByte;
            if (inRange(b, 0x21, 0x7E)) {
                // The EUC-JP formula with 7-bit bytes: 24 22 gives 3 * 94 + 1 = 283 as well.
                const std::int32_t codePoint = lookUp(indexes::jis0208, std::int64_t(lead - 0x21) * 94 + (b - 0x21));
                if (codePoint >= 0)
                    out.emit(char32_t(codePoint));
                else
                    out.error();
            } else {
                out.error();
            }
            continue;
        case State::EscapeStart:
            if (!atEnd && (b == 0x24 || b == 0x28)) {
                // Reuses `lead` for the escape's middle byte; no pair is pending here, since
                // TrailByte has already given up its own.
                lead = b;
                state = State::Escape;
                continue;
            }
            // The byte after 1B is ordinary input again: 1B 41 in the ASCII state gives U+FFFD and
            // "A".
            if (!atEnd) --i;
            outputFlag = false;
            state = outputState;
            out.error();
            continue;
        case State::Escape: {
            const std::uint8_t escapeLead = lead;
            lead = 0;
            std::optional<State> chosen;
            if (!atEnd && escapeLead == 0x28 && b == 0x42) chosen = State::Ascii;
            if (!atEnd && escapeLead == 0x28 && b == 0x4A) chosen = State::Roman;
            if (!atEnd && escapeLead == 0x28 && b == 0x49) chosen = State::Katakana;
            if (!atEnd && escapeLead == 0x24 && (b == 0x40 || b == 0x42)) chosen = State::LeadByte;
            if (chosen) {
                state = outputState = *chosen;
                const bool twoEscapesInARow = outputFlag;
                outputFlag = true;
                // In 1B 28 42 1B 24 42 the second escape does take effect, but adds a U+FFFD
                // because nothing was read between the two.
                if (twoEscapesInARow) out.error();
                continue;
            }
            // At the end no byte was taken for b, hence one step fewer. In the ASCII state 1B 28
            // 41 gives U+FFFD, "(" and "A".
            i -= atEnd ? 1 : 2;  // the escape's lead (and the byte after it) are read again
            outputFlag = false;
            state = outputState;
            out.error();
            continue;
        }
        }
    }
}

std::size_t decodeShiftJis(Input bytes, Output& out, End end) {
    return decodeDoubleByte(
        bytes, out, end, [](std::uint8_t b) { return inRange(b, 0x81, 0x9F) || inRange(b, 0xE0, 0xFC); },
        [](std::uint8_t b, Output& o) {
            // Byte 80 passes as U+0080, and A1 to DF are half-width katakana starting at U+FF61.
            if (b == 0x80) o.emit(b);
            else if (inRange(b, 0xA1, 0xDF)) o.emit(0xFF61 - 0xA1 + b);
            else return false;
            return true;
        },
        [](std::uint8_t lead, std::uint8_t trail, Output& o) {
            if (!inRange(trail, 0x40, 0x7E) && !inRange(trail, 0x80, 0xFC)) return false;
            // The two lead ranges join up: 9F gives row 30 and E0 gives row 31. A row has 188
            // trails, with 7F skipped as in the other decoders.
            const std::int64_t pointer =
                std::int64_t(lead - (lead < 0xA0 ? 0x81 : 0xC1)) * 188 + (trail - (trail < 0x7F ? 0x40 : 0x41));
            // Leads F0 to F9, computed without a table: F0 40 is 47 * 188 = 8836 and gives U+E000,
            // F9 FC is 10715 and gives U+E757.
            if (pointer >= 8836 && pointer <= 10715) {
                o.emit(char32_t(0xE000 - 8836 + pointer));  // the private use area
                return true;
            }
            return emitFrom(indexes::jis0208, pointer, o);
        });
}

std::size_t decodeEucKr(Input bytes, Output& out, End end) {
    return decodeDoubleByte(bytes, out, end, [](std::uint8_t b) { return inRange(b, 0x81, 0xFE); }, noSingleBytes,
                     [](std::uint8_t lead, std::uint8_t trail, Output& o) {
                         // The trail range has no gap here, so the index alone decides which
                         // trails exist: B0 A1 gives 47 * 190 + 96 = 9026, the syllable U+AC00.
                         return inRange(trail, 0x41, 0xFE) &&
                                emitFrom(indexes::euc_kr, std::int64_t(lead - 0x81) * 190 + (trail - 0x41), o);
                     });
}

}  // namespace text_codec::decode
