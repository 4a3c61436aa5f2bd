/*
 * Reads plain-text bodies into documents and writes documents back out as UTF-16LE or UTF-8 text.
 * On reading, the UTF-8 signature, decideUtf16 and readsAsUtf8 choose among UTF-16LE, UTF-8 and
 * the ANSI code page. decodePlainText then turns the bytes into UTF-16 pieces through PieceOut,
 * and PlainTextParagraphs splits those pieces into paragraphs; a body with too many zero bytes and
 * controls is read as binary, and only its readable stretches are kept. Utf16Evidence holds the
 * statistics both sides share: the reader asks it whether units look like UTF-16LE text, and
 * PlainTextEncoder feeds it every unit it writes. Writing therefore runs two encoders, one that
 * only measures and one that writes, the first deciding whether the second starts with U+FEFF.
 */
#include "core/document/plain_text.h"

#include "core/app/unicode.h"
#include "core/document/code_page.h"
#include "core/document/rich_text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace tarvellite {

namespace {

// 65536 units: the size at which a decoded piece is handed on, and the longest a readable stretch
// grows before it is cut.
constexpr std::size_t pieceUnits = 1 << 16;

// The units a body with no zero byte may consist of and still be taken as UTF-16LE: the range the
// header calls Indic letters, ZWNJ, ZWJ and U+FEFF.
bool isIndicTextUnit(char16_t u) {
    return (u >= 0x0900 && u <= 0x0DFF) || u == 0x200C || u == 0x200D || u == 0xFEFF;
}

// Control characters a text keeps: tab, line feed, vertical tab (a line break), form feed and
// carriage return. Every other C0 control and DEL is dropped by the reader.
bool isKeptControl(char32_t c) {
    return c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}
// Also applied to UTF-16 units: every unit above 0x7F fails the test, so only C0 controls and DEL
// are ever dropped.
bool isDroppedControl(char32_t c) {
    return (c < 0x20 || c == 0x7F) && !isKeptControl(c);
}

// Bytes that stand for themselves in every 8-bit reading: printable ASCII and the kept
// controls. The readers pass over runs of them without looking further.
constexpr std::array<bool, 256> plainAsciiTable = [] {
    // Zero-initialised, so 0x00–0x1F other than the five kept controls, 0x7F and every byte above
    // 0x7F stay false.
    std::array<bool, 256> t{};
    for (int b = 0x20; b < 0x7F; ++b)
        t[b] = true;
    for (int b : {'\t', '\n', '\v', '\f', '\r'})
        t[b] = true;
    return t;
}();
inline bool isPlainAscii(std::uint8_t b) {
    return plainAsciiTable[b];
}

// A byte-at-a-time check of well-formed UTF-8 (no overlongs, surrogates or values past
// U+10FFFF), and a decoder on top of it.
struct Utf8Step {
    // Continuation bytes still expected after the lead byte.
    int need = 0;
    // The range the next continuation byte must lie in; narrowed only for the first one after E0,
    // ED, F0 or F4.
    std::uint8_t lo = 0x80, hi = 0xBF;
    // The code point built so far, six bits per continuation byte.
    char32_t cp = 0;
    // 1: a code point ends here; 0: more bytes wanted; -1: not UTF-8.
    int add(std::uint8_t b) {
        // A continuation byte outside [lo, hi] fails, and the caller must reset the step. E2 82 AC
        // builds cp 0x2, then 0x82, then 0x20AC.
        if (need > 0) {
            if (b < lo || b > hi)
                return -1;
            lo = 0x80;
            hi = 0xBF;
            cp = (cp << 6) | (b & 0x3F);
            return --need == 0 ? 1 : 0;
        }
        if (b < 0x80) {
            cp = b;
            return 1;
        }
        // C0 and C1 never lead, since they could only begin overlong two-byte forms.
        if (b >= 0xC2 && b <= 0xDF) {
            need = 1;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            need = 2;
            cp = b & 0x0F;
            // After E0, a first continuation below A0 would be overlong; after ED, one at A0 or
            // above would encode a surrogate.
            if (b == 0xE0)
                lo = 0xA0;
            else if (b == 0xED)
                hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            need = 3;
            cp = b & 0x07;
            // After F0, below 90 is overlong; after F4, above 8F passes U+10FFFF.
            if (b == 0xF0)
                lo = 0x90;
            else if (b == 0xF4)
                hi = 0x8F;
        } else {
            // A continuation byte with no lead, or F5–FF.
            return -1;
        }
        return 0;
    }
};

// Code points past the BMP become a surrogate pair: U+1F600 gives 0xF600, whose top bits 0x3D make
// D83D and whose low bits 0x200 make DE00.
void appendCodePoint(std::u16string &out, char32_t cp) {
    if (cp >= 0x10000) {
        out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
        // U+FFFC is turned into U+FFFD, so decoded text never holds the character that
        // forEachTextPiece drops as a picture placeholder.
        out.push_back(cp == objectReplacementCharacter ? u'\uFFFD' : static_cast<char16_t>(cp));
    }
}

// Whether the bytes, zero bytes and dropped controls left out, are UTF-8 with a byte above
// 0x7F; counts what would be left out.
bool readsAsUtf8(std::span<const std::uint8_t> body, std::size_t &zeros, std::size_t &controls) {
    // `zeros` and `controls` are added to, not set, so callers pass counters starting at zero.
    Utf8Step step;
    bool valid = true, wide = false;
    const std::uint8_t *p = body.data();
    const std::uint8_t *const end = p + body.size();
    while (p != end) {
        // The ASCII skip runs only between sequences: an ASCII byte inside a sequence must reach
        // step.add so that it is rejected.
        if (step.need == 0)
            while (p != end && isPlainAscii(*p))
                ++p;
        if (p == end)
            break;
        const std::uint8_t b = *p++;
        // Zeros and dropped controls are skipped even in the middle of a sequence, which carries
        // on across them.
        if (b == 0) {
            ++zeros;
            continue;
        }
        if (isDroppedControl(b)) {
            ++controls;
            continue;
        }
        // After the first malformed byte, the scan still runs to the end, because
        // decodePlainText's binary test needs the full counts.
        if (!valid)
            continue;
        wide |= b >= 0x80;
        if (step.add(b) < 0) {
            valid = false;
            step = Utf8Step{};
        }
    }
    // Pure ASCII gives false and is read as ANSI, which decodes it the same way; a sequence cut
    // off at the end also gives false.
    return valid && step.need == 0 && wide;
}

// Holds references to `put` and `progress`, so both must outlive it.
class PieceOut {
  public:
    PieceOut(const std::function<void(std::u16string_view)> &put, const ReadProgress &progress)
        : put_(put), progress_(progress) {
        // Spare room past a full piece for the units one decoding step may add before spillAt
        // flushes.
        buffer_.reserve(pieceUnits + 4);
    }
    // Hands on what is decoded when a piece is full; `byte`: how far the body has been read.
    void spillAt(std::size_t byte) {
        // Progress is told only together with a flush, once the position has moved at least 1 MiB
        // past the last report: starting from 0, a flush at byte 70000 tells nothing, while one at
        // 1100000 tells 1100000 and sets told_ to it.
        if (buffer_.size() < pieceUnits)
            return;
        flush();
        if (progress_ && byte >= told_ + (1u << 20)) {
            told_ = byte;
            progress_(byte);
        }
    }
    // Decoders append to this string in place.
    std::u16string &buffer() { return buffer_; }
    // spillAt without progress, for the binary reader.
    void spill() {
        if (buffer_.size() >= pieceUnits)
            flush();
    }
    // `put` gets a view into the buffer that lasts only for the call; an empty buffer is not
    // handed on.
    void flush() {
        if (!buffer_.empty())
            put_(buffer_);
        buffer_.clear();
    }

  private:
    const std::function<void(std::u16string_view)> &put_;
    const ReadProgress &progress_;
    std::size_t told_ = 0;
    std::u16string buffer_;
};

// The readable stretches of binary data, one a line: printable ASCII, tabs and well-formed
// UTF-8 of printable characters, four characters or more.
void readableStretches(std::span<const std::uint8_t> body, PieceOut &out) {
    // Counted in code points, so a surrogate pair is one character.
    constexpr std::size_t least = 4;
    std::u16string stretch;
    std::size_t characters = 0;
    bool any = false;
    // Keeps the stretch only when it is long enough, with a line feed before every kept stretch
    // except the first.
    const auto end = [&] {
        if (characters >= least) {
            if (any)
                out.buffer().push_back(u'\n');
            out.buffer() += stretch;
            any = true;
            out.spill();
        }
        stretch.clear();
        characters = 0;
    };
    Utf8Step step;
    std::size_t start = 0;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const std::uint8_t b = body[i];
        // `start` marks the byte where the current sequence began.
        if (step.need == 0)
            start = i;
        const int r = step.add(b);
        // With C3 41, the 41 breaks the sequence that began at C3; i is stepped back so that 41 is
        // read again as ASCII. A failing lead byte (start == i) is dropped instead.
        if (r < 0) {
            step = Utf8Step{};
            end();
            if (i != start) // the byte that broke a sequence may begin the next
                --i;
            continue;
        }
        if (r == 0)
            continue;
        const char32_t cp = step.cp;
        // C0 controls other than tab, DEL and C1 controls (0x80–0x9F) end a stretch and are not
        // kept.
        if ((cp < 0x20 && cp != u'\t') || (cp >= 0x7F && cp < 0xA0)) {
            end();
            continue;
        }
        appendCodePoint(stretch, cp);
        ++characters;
        // A very long readable run comes out as several lines of at most pieceUnits units each.
        if (stretch.size() >= pieceUnits)
            end();
    }
    // The last stretch; the bytes of a sequence cut off at the end of the body are dropped.
    end();
}

} // namespace

// The same rules as Utf8Step without building a value, skipping zero bytes as readsAsUtf8 does;
// once a byte fails, utf8Bad_ stays set.
void Utf16Evidence::utf8Byte(std::uint8_t b) {
    if (utf8Bad_ || b == 0)
        return;
    if (need_ > 0) {
        if (b < lo_ || b > hi_)
            utf8Bad_ = true;
        lo_ = 0x80;
        hi_ = 0xBF;
        --need_;
        return;
    }
    if (b < 0x80)
        return;
    if (b >= 0xC2 && b <= 0xDF) {
        need_ = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
        need_ = 2;
        if (b == 0xE0)
            lo_ = 0xA0;
        else if (b == 0xED)
            hi_ = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        need_ = 3;
        if (b == 0xF0)
            lo_ = 0x90;
        else if (b == 0xF4)
            hi_ = 0x8F;
    } else {
        utf8Bad_ = true;
    }
}

void Utf16Evidence::add(char16_t u) {
    ++units_;
    // The low byte first, so the check sees the bytes in file order.
    utf8Byte(static_cast<std::uint8_t>(u & 0xFF));
    utf8Byte(static_cast<std::uint8_t>(u >> 8));
    allIndic_ = allIndic_ && isIndicTextUnit(u);
    // A high surrogate not followed by a low one counts as one bad unit, charged when the next
    // unit arrives.
    if (pendingHigh_ != 0 && !(u >= 0xDC00 && u <= 0xDFFF))
        ++bad_;
    // A high surrogate waits for its partner and counts toward nothing else.
    if (u >= 0xD800 && u <= 0xDBFF) {
        pendingHigh_ = u;
        return;
    }
    if (u >= 0xDC00 && u <= 0xDFFF && pendingHigh_ == 0)
        ++bad_;
    pendingHigh_ = 0;
    // 'A' (0x0041) counts in highZeros_, 0x4E00 (low byte 00) counts in lowZeros_, and 0x0905
    // counts in neither.
    if (u == 0 || isDroppedControl(u))
        ++bad_;
    else if (u <= 0xFF)
        ++highZeros_;
    else if ((u & 0xFF) == 0)
        ++lowZeros_;
}

bool Utf16Evidence::saysUtf16(bool signature) const {
    if (units_ == 0)
        return false;
    // Text has few stray zeros, controls or lone surrogates; a program or an archive read
    // as units has many.
    const std::size_t bad = bad_ + (pendingHigh_ != 0 ? 1 : 0);
    // A high surrogate left waiting at the end counts as bad. Up to about one bad unit in eight is
    // allowed: with 100 units, 13 bad pass (104 ≤ 108) and 14 fail (112).
    if (bad * 8 > units_ + 8)
        return false;
    if (signature)
        return true;
    // Whether the nonzero bytes, in file order, make complete well-formed UTF-8: such bytes could
    // be 8-bit text.
    const bool utf8 = !utf8Bad_ && need_ == 0;
    // Zero bytes in the high half of units: Latin text, spaces, digits and line breaks. Taken
    // when they are frequent, or when the bytes cannot be 8-bit text (UTF-8 with NULs), and
    // when few stand in the low half instead.
    // Zero bytes in both halves of units are binary data rather than text.
    if (highZeros_ > 0)
        return lowZeros_ * 4 <= highZeros_ && (highZeros_ * 4 >= units_ || !utf8);
    // The Indic case, for text with no Latin characters, spaces or line breaks, and only when the
    // bytes do not also read as UTF-8.
    return allIndic_ && !utf8;
}

namespace {

struct Utf16Decision {
    bool utf16 = false;
    bool signature = false;
    // Example: 41 00 42 00 00 00 gives 2 units.
    std::size_t units = 0; // whole units to read, trailing zero units left out
};

Utf16Decision decideUtf16(std::span<const std::uint8_t> body) {
    Utf16Decision d;
    std::size_t units = body.size() / 2;
    while (units > 0 && body[2 * units - 2] == 0 && body[2 * units - 1] == 0)
        --units;
    d.units = units;
    // Needs a unit that is not padding, so a body that is only zero bytes has no signature.
    d.signature = units > 0 && body[0] == 0xFF && body[1] == 0xFE;
    // An odd length is a UTF-16LE file cut short only when its zero bytes say so.
    const bool odd = body.size() % 2 != 0;
    // memchr looks only at the whole units that are kept, never at a trailing odd byte or trimmed
    // padding.
    if (!d.signature && units > 0 && std::memchr(body.data(), 0, 2 * units) == nullptr) {
        // Without a zero byte only Indic text is UTF-16LE: most bodies end here at once.
        for (std::size_t i = 0; i < units; ++i)
            if (!isIndicTextUnit(static_cast<char16_t>(body[2 * i] | (body[2 * i + 1] << 8))))
                return d;
    }
    Utf16Evidence evidence;
    for (std::size_t i = 0; i < units; ++i)
        evidence.add(static_cast<char16_t>(body[2 * i] | (body[2 * i + 1] << 8)));
    d.utf16 = evidence.saysUtf16(d.signature);
    // An odd body without a signature needs a unit whose high byte is zero and whose low byte is
    // not, so odd-length Indic text, which has none, is rejected.
    if (d.utf16 && odd && !d.signature) {
        std::size_t highZeros = 0;
        for (std::size_t i = 0; i < units; ++i)
            highZeros += body[2 * i + 1] == 0 && body[2 * i] != 0;
        d.utf16 = highZeros > 0;
    }
    return d;
}

bool hasUtf8Signature(std::span<const std::uint8_t> body) {
    return body.size() >= 3 && body[0] == 0xEF && body[1] == 0xBB && body[2] == 0xBF;
}

} // namespace

// The same order decodePlainText follows; the binary test is not applied here.
PlainTextEncoding detectPlainTextEncoding(std::span<const std::uint8_t> body) {
    if (hasUtf8Signature(body))
        return PlainTextEncoding::Utf8;
    if (decideUtf16(body).utf16)
        return PlainTextEncoding::Utf16Le;
    std::size_t zeros = 0, controls = 0;
    return readsAsUtf8(body, zeros, controls) ? PlainTextEncoding::Utf8 : PlainTextEncoding::Ansi;
}

std::vector<ReadWarning> PlainTextFindings::warnings() const {
    std::vector<ReadWarning> out;
    if (binary)
        out.push_back({"the file holds binary data, not text; only the readable text in it is "
                       "shown, a stretch a line",
                       0});
    // For a binary body the counts are not reported, since its text is only its readable
    // stretches.
    if (zeros > 0 && !binary)
        out.push_back({std::to_string(zeros) +
                           (zeros == 1 ? " zero character was"
                                       : " zero "
                                         "characters "
                                         "were") +
                           " left out",
                       0});
    if (controls > 0 && !binary)
        out.push_back({std::to_string(controls) +
                           (controls == 1 ? " control character was" : " control characters were") +
                           " left out or replaced",
                       0});
    if (oddLength)
        out.push_back(
            {"the file ends in the middle of a character; its last byte was left out", 0});
    return out;
}

// Each path ends with flush, so `put` receives every unit before the function returns.
PlainTextFindings decodePlainText(std::span<const std::uint8_t> body,
                                  const std::function<void(std::u16string_view)> &put,
                                  const ReadProgress &progress) {
    PlainTextFindings found;
    PieceOut out(put, progress);
    std::u16string &buffer = out.buffer();
    const bool utf8Signature = hasUtf8Signature(body);
    // With EF BB BF present the UTF-16 test is skipped, so the UTF-8 signature always wins.
    const Utf16Decision utf16 = utf8Signature ? Utf16Decision{} : decideUtf16(body);

    if (utf16.utf16) {
        found.encoding = PlainTextEncoding::Utf16Le;
        found.oddLength = body.size() % 2 != 0;
        // Zero units at the end are padding, and not told.
        char16_t high = 0;
        // Only whole units are read; a trailing odd byte and padding zero units are never looked
        // at, but oddLength is still set.
        for (std::size_t i = 0; i < utf16.units; ++i) {
            char16_t u = static_cast<char16_t>(body[2 * i] | (body[2 * i + 1] << 8));
            // A high surrogate followed by anything but a low one becomes U+FFFD; the current unit
            // is then handled on its own and may start a new pair.
            if (high != 0 && !(u >= 0xDC00 && u <= 0xDFFF)) {
                buffer.push_back(u'\uFFFD');
                ++found.controls;
                high = 0;
            }
            if (u >= 0xD800 && u <= 0xDBFF) {
                high = u;
                continue;
            }
            if (u >= 0xDC00 && u <= 0xDFFF) {
                if (high == 0) {
                    buffer.push_back(u'\uFFFD');
                    ++found.controls;
                } else {
                    buffer.push_back(high);
                    buffer.push_back(u);
                }
                high = 0;
            } else if (u == 0) {
                ++found.zeros;
            } else if (isDroppedControl(u)) {
                ++found.controls;
            } else {
                buffer.push_back(u == objectReplacementCharacter ? u'\uFFFD' : u);
            }
            // Unit i starts at byte 2 * i of the body.
            out.spillAt(2 * i);
        }
        // A high surrogate at the very end of the text.
        if (high != 0) {
            buffer.push_back(u'\uFFFD');
            ++found.controls;
        }
        out.flush();
        return found;
    }

    // Only a UTF-8 signature narrows this to less than the whole body.
    std::span<const std::uint8_t> text = body;
    std::size_t zeros = 0, controls = 0;
    const bool utf8 = utf8Signature || readsAsUtf8(body, zeros, controls);
    found.encoding = utf8 ? PlainTextEncoding::Utf8 : PlainTextEncoding::Ansi;
    // Binary when zeros and controls exceed an eighth of the body plus 8: a 1000-byte body is
    // binary with 134 of them (1072 > 1064) but not with 133.
    if (!utf8Signature && (zeros + controls) * 8 > body.size() + 64) {
        found.binary = true;
        readableStretches(body, out);
        out.flush();
        return found;
    }
    if (utf8) {
        // The signature is kept in the text as U+FEFF.
        if (utf8Signature) {
            buffer.push_back(u'\uFEFF');
            text = body.subspan(3);
        }
        Utf8Step step;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (step.need == 0 && isPlainAscii(text[i])) {
                // A run of ASCII goes across as it is, up to the end of the piece.
                const std::size_t room = pieceUnits - std::min(pieceUnits, buffer.size());
                std::size_t stop = i;
                while (stop < text.size() && stop - i < room && isPlainAscii(text[stop]))
                    ++stop;
                const std::size_t start = buffer.size();
                buffer.resize(start + (stop - i));
                std::copy(text.begin() + static_cast<std::ptrdiff_t>(i),
                          text.begin() + static_cast<std::ptrdiff_t>(stop),
                          buffer.begin() + static_cast<std::ptrdiff_t>(start));
                // i now points at the first byte past the copied run.
                i = stop;
                out.spillAt(i);
                if (i == text.size())
                    break;
                // The run stopped only for lack of room: stepping back makes the loop's ++i land
                // on the same byte, whose run restarts after spillAt has flushed. Any other byte
                // falls through and is handled in this same pass.
                if (isPlainAscii(text[i])) {
                    --i;
                    continue;
                }
            }
            const std::uint8_t b = text[i];
            if (b == 0) {
                ++found.zeros;
                continue;
            }
            if (isDroppedControl(b)) {
                ++found.controls;
                continue;
            }
            const int r = step.add(b);
            if (r < 0) {
                // Only after a signature: a malformed sequence becomes one U+FFFD, and the byte
                // that broke it is read again.
                buffer.push_back(u'\uFFFD');
                // need > 0 means a continuation byte broke the sequence, and that byte is read
                // again; a lead byte that fails (C0, F8 or a stray continuation) is used up by the
                // U+FFFD. E2 41 gives U+FFFD and then 'A'.
                const bool again = step.need > 0;
                step = Utf8Step{};
                if (again)
                    --i;
            } else if (r > 0) {
                appendCodePoint(buffer, step.cp);
            }
            out.spillAt(i);
        }
        // A sequence cut off at the end of the body becomes one U+FFFD.
        if (step.need > 0)
            buffer.push_back(u'\uFFFD');
        out.flush();
        return found;
    }

    // Each byte that is neither zero nor a dropped control maps to one unit through the code page,
    // in chunks of up to 64 Ki bytes.
    const CodePage *ansi = CodePage::get(ansiCodePage);
    std::u16string chunk;
    for (std::size_t at = 0; at < text.size(); at += pieceUnits) {
        chunk.clear();
        for (std::uint8_t b : text.subspan(at, std::min(pieceUnits, text.size() - at))) {
            if (b == 0)
                ++found.zeros;
            else if (isDroppedControl(b))
                ++found.controls;
            else
                chunk.push_back(ansi->single(b));
        }
        buffer += decomposeComposites(chunk);
        // Progress is reported as the offset where the chunk began.
        out.spillAt(at);
    }
    out.flush();
    return found;
}

// Gathers every piece into one string; no progress is reported.
std::u16string decodePlainText(std::span<const std::uint8_t> body) {
    std::u16string text;
    decodePlainText(body, [&text](std::u16string_view piece) { text += piece; });
    return text;
}

PlainTextParagraphs::PlainTextParagraphs(const CharFormat &format) : format_(format) {}

// An empty paragraph is still added, with no run.
void PlainTextParagraphs::endParagraph() {
    Paragraph p;
    // A paragraph of 100000 units in a capacity of 131072 is shrunk, since 131072 > 125016.
    if (!current_.empty()) {
        // The text grew by doubling; a long paragraph gives back what it does not use.
        if (current_.capacity() > current_.size() + current_.size() / 4 + 16)
            current_.shrink_to_fit();
        p.runs.push_back(Run{format_, std::move(current_), -1});
    }
    // Gives the moved-from string a defined, empty value again.
    current_ = std::u16string();
    done_.push_back(std::move(p));
}

void PlainTextParagraphs::add(std::u16string_view piece) {
    std::size_t i = 0;
    // A CR that ended the previous piece and an LF that starts this one are one break. An empty
    // piece leaves afterCr_ set.
    if (afterCr_ && !piece.empty()) {
        afterCr_ = false;
        if (piece.front() == u'\n')
            i = 1;
    }
    while (i < piece.size()) {
        // The stretch up to the next break or vertical tab goes in whole.
        std::size_t stop = i;
        while (stop < piece.size()) {
            const char16_t c = piece[stop];
            if (c == u'\r' || c == u'\n' || c == u'\v' || c == u'\u2029')
                break;
            ++stop;
        }
        current_.append(piece.substr(i, stop - i));
        // held_ counts text units and line separators, never the break characters themselves.
        held_ += stop - i;
        if (stop == piece.size())
            break;
        const char16_t c = piece[stop];
        i = stop + 1;
        if (c == u'\v') {
            current_ += lineSeparator;
            ++held_;
            continue;
        }
        // CR LF within one piece is consumed as one break; a CR last in the piece leaves the LF
        // check for the next piece.
        if (c == u'\r') {
            if (i < piece.size()) {
                if (piece[i] == u'\n')
                    ++i;
            } else {
                afterCr_ = true;
            }
        }
        endParagraph();
    }
}

// held_ falls back to the units of the paragraph still being filled.
std::vector<Paragraph> PlainTextParagraphs::takeCompleted() {
    std::vector<Paragraph> out = std::move(done_);
    done_.clear();
    held_ = current_.size();
    return out;
}

// Always ends a paragraph, so empty input, and text ending in a break, each give a final empty
// paragraph.
RichDocument PlainTextParagraphs::finish() {
    endParagraph();
    RichDocument doc;
    doc.paragraphs = std::move(done_);
    done_.clear();
    held_ = 0;
    afterCr_ = false;
    return doc;
}

// Pieces go straight into the builder; the warnings are added only after the whole body has been
// decoded.
RichDocument readPlainText(std::span<const std::uint8_t> body, std::vector<ReadWarning> &warnings,
                           const ReadProgress &progress) {
    PlainTextParagraphs paragraphs;
    const PlainTextFindings found = decodePlainText(
        body, [&paragraphs](std::u16string_view piece) { paragraphs.add(piece); }, progress);
    for (ReadWarning &w : found.warnings())
        warnings.push_back(std::move(w));
    return paragraphs.finish();
}

bool forEachTextPiece(const RichDocument &doc, std::u16string_view paragraphBreak,
                      std::u16string_view lineBreak,
                      const std::function<bool(std::u16string_view)> &put) {
    const std::vector<std::u16string> labels = doc.listLabels();
    for (std::size_t i = 0; i < doc.paragraphs.size(); ++i) {
        // Breaks go only between paragraphs, never after the last.
        if (i > 0 && !put(paragraphBreak))
            return false;
        if (!labels[i].empty() && (!put(labels[i]) || !put(u"\t")))
            return false;
        for (const Run &r : doc.paragraphs[i].runs) {
            if (r.isPicture())
                continue;
            std::u16string_view text = r.text;
            while (!text.empty()) {
                // U+FFFC is dropped and the line separator becomes `lineBreak`; `put` can receive
                // an empty view, as when a run starts with one of them.
                const std::size_t stop = text.find_first_of(u"\u2028\uFFFC");
                if (!put(text.substr(0, stop)))
                    return false;
                if (stop == std::u16string_view::npos)
                    break;
                if (text[stop] == lineSeparator && !put(lineBreak))
                    return false;
                text.remove_prefix(stop + 1);
            }
        }
    }
    return true;
}

// `put` always returns true, so the walk never stops early.
std::u16string documentText(const RichDocument &doc, std::u16string_view paragraphBreak,
                            std::u16string_view lineBreak) {
    std::u16string out;
    forEachTextPiece(doc, paragraphBreak, lineBreak, [&out](std::u16string_view piece) {
        out += piece;
        return true;
    });
    return out;
}

namespace {

// Collects bytes and hands them on in blocks.
class BlockWriter {
  public:
    explicit BlockWriter(OutputSink &out) : out_(out) { buffer_.reserve(blockSize + 64); }
    Bytes &buffer() { return buffer_; }
    // Writes only once the buffer holds at least 64 KiB, so it can run over by whatever was
    // appended since the last spill.
    bool spill() {
        if (buffer_.size() < blockSize)
            return true;
        return flush();
    }
    // The buffer is cleared even when the write fails; the result reports the write.
    bool flush() {
        const bool ok = buffer_.empty() || out_.write(buffer_);
        buffer_.clear();
        return ok;
    }

  private:
    static constexpr std::size_t blockSize = 1 << 16;
    OutputSink &out_;
    Bytes buffer_;
};

} // namespace

void PlainTextEncoder::putUnit(char16_t u, Bytes *) {
    // The first two units are kept for needsSignature's check of how the bytes begin.
    if (evidence_.units() < 2)
        first_[evidence_.units()] = u;
    // The evidence sees exactly the units that are written, signature included.
    evidence_.add(u);
    // o_ is null during a measuring pass, so only the evidence is updated.
    if (o_) {
        *o_++ = static_cast<std::uint8_t>(u & 0xFF);
        *o_++ = static_cast<std::uint8_t>(u >> 8);
    }
}

void PlainTextEncoder::unit(char16_t c, Bytes *out) {
    // A pair is written only once its low half arrives; otherwise the waiting high half becomes
    // U+FFFD, and c is handled below as usual.
    if (pendingHigh_ != 0) {
        if (c >= 0xDC00 && c <= 0xDFFF) {
            putUnit(pendingHigh_, out);
            putUnit(c, out);
            pendingHigh_ = 0;
            return;
        }
        putUnit(u'\uFFFD', out);
        pendingHigh_ = 0;
    }
    if (afterCr_) {
        afterCr_ = false;
        if (c == u'\n')
            return;
    }
    // "\r\n" gives one CR LF, "\r\r" gives two, and "\n" and U+2029 each give one.
    switch (c) {
    case u'\r': afterCr_ = true; [[fallthrough]];
    case u'\n':
    case u'\u2029':
        putUnit(u'\r', out);
        putUnit(u'\n', out);
        return;
    case lineSeparator:
    case u'\v': putUnit(u'\v', out); return;
    case objectReplacementCharacter: return;
    default: break;
    }
    if (c >= 0xD800 && c <= 0xDBFF) {
        pendingHigh_ = c;
        return;
    }
    // A low surrogate with no high one before it.
    if (c >= 0xDC00 && c <= 0xDFFF) {
        putUnit(u'\uFFFD', out);
        return;
    }
    // Tab, form feed and every other unit that is neither zero nor a dropped control are written
    // as they are.
    if (c == 0 || isDroppedControl(c))
        return;
    putUnit(c, out);
}

void PlainTextEncoder::add(std::u16string_view piece, Bytes *out) {
    // At most three units (six bytes) for one: U+FFFD for a lone surrogate before it, then CR
    // LF for a break.
    if (out) {
        // scratch_ only grows, so it settles at the size of the largest piece seen.
        if (scratch_.size() < piece.size() * 6)
            scratch_.resize(piece.size() * 6);
        o_ = scratch_.data();
    }
    // The fast path needs the first two units already recorded through putUnit, no CR or high
    // surrogate waiting, and no UTF-8 sequence open in the evidence; takeAscii then counts the
    // unit exactly as add would.
    for (char16_t c : piece) {
        // Printable ASCII is most text: taken without the checks below.
        if (c >= 0x20 && c < 0x7F && !afterCr_ && pendingHigh_ == 0 && evidence_.units() >= 2 &&
            evidence_.takeAscii(static_cast<std::uint8_t>(c))) {
            if (o_) {
                *o_++ = static_cast<std::uint8_t>(c);
                *o_++ = 0;
            }
            continue;
        }
        unit(c, out);
    }
    // o_ is cleared so that a later call with a null `out` writes nothing.
    if (out) {
        out->insert(out->end(), scratch_.data(), o_);
        o_ = nullptr;
    }
}

void PlainTextEncoder::finish(Bytes *out) {
    // pendingHigh_ is cleared first, so that add writes U+FFFD alone instead of a stray U+FFFD
    // before it.
    if (pendingHigh_ != 0) {
        pendingHigh_ = 0;
        add(u"\uFFFD", out); // a lone high surrogate at the end
    }
    // A CR that ended the text no longer swallows an LF afterwards.
    afterCr_ = false;
}

// Empty text needs no signature and gives an empty file.
bool PlainTextEncoder::needsSignature() const {
    if (evidence_.units() == 0)
        return false;
    // Bytes that start as a UTF-8 signature would be read as UTF-8.
    if (first_[0] == 0xBBEF && (first_[1] & 0xFF) == 0xBF)
        return true;
    // A leading U+FEFF already puts FF FE in front, so the evidence is judged as signed.
    return !evidence_.saysUtf16(first_[0] == u'\uFEFF');
}

namespace {

constexpr std::u16string_view signatureUnit = u"\uFEFF";

} // namespace

// The same paragraph and line breaks in both passes, so the measured units are the written ones.
Status writePlainText(const RichDocument &doc, OutputSink &out) {
    // A first pass learns whether the bytes need a signature to read back as UTF-16LE.
    PlainTextEncoder measure;
    forEachTextPiece(doc, u"\r\n", u"\v", [&measure](std::u16string_view piece) {
        measure.add(piece, nullptr);
        return true;
    });
    measure.finish(nullptr);

    BlockWriter block(out);
    PlainTextEncoder encoder;
    // The signature goes through the encoder, so it is counted like any other unit.
    if (measure.needsSignature())
        encoder.add(signatureUnit, &block.buffer());
    const bool ok = forEachTextPiece(doc, u"\r\n", u"\v", [&](std::u16string_view piece) {
        // A long paragraph is one piece: it goes out in blocks.
        constexpr std::size_t chunk = 1 << 14;
        // Pieces of 16 Ki units keep scratch_ within 96 KiB and let the block spill between them.
        for (std::size_t at = 0; at < piece.size(); at += chunk) {
            encoder.add(piece.substr(at, chunk), &block.buffer());
            if (!block.spill())
                return false;
        }
        return true;
    });
    // Runs even when a write failed; the error is returned below.
    encoder.finish(&block.buffer());
    if (!ok || !block.flush())
        return Error{"the text could not be written"};
    return {};
}

Status writeUtf8Text(const RichDocument &doc, OutputSink &out, std::string_view lineEnd,
                     std::string_view lineBreak) {
    BlockWriter block(out);
    // Each byte of `lineEnd` and `lineBreak` becomes one unit.
    const std::u16string end(lineEnd.begin(), lineEnd.end());
    const std::u16string breakText(lineBreak.begin(), lineBreak.end());
    const bool ok = forEachTextPiece(doc, end, breakText, [&block](std::u16string_view piece) {
        // At most three bytes a unit: a pair of surrogates makes four from two.
        Bytes &b = block.buffer();
        const std::size_t start = b.size();
        // Room for the worst case, then trimmed to what was written.
        b.resize(start + piece.size() * 3);
        std::uint8_t *o = b.data() + start;
        for (std::size_t i = 0; i < piece.size(); ++i) {
            char32_t cp = piece[i];
            if (cp < 0x80) {
                *o++ = static_cast<std::uint8_t>(cp);
                continue;
            }
            // A valid pair joins into one code point of four bytes; a lone surrogate becomes
            // U+FFFD (EF BF BD).
            if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < piece.size() && piece[i + 1] >= 0xDC00 &&
                piece[i + 1] <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (piece[++i] - 0xDC00);
            } else if (cp >= 0xD800 && cp <= 0xDFFF) {
                cp = 0xFFFD;
            }
            // U+00E9 gives 0xC0 | 3 = C3 and then 0x80 | 0x29 = A9.
            if (cp < 0x800) {
                *o++ = static_cast<std::uint8_t>(0xC0 | (cp >> 6));
            } else if (cp < 0x10000) {
                *o++ = static_cast<std::uint8_t>(0xE0 | (cp >> 12));
                *o++ = static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F));
            } else {
                *o++ = static_cast<std::uint8_t>(0xF0 | (cp >> 18));
                *o++ = static_cast<std::uint8_t>(0x80 | ((cp >> 12) & 0x3F));
                *o++ = static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F));
            }
            *o++ = static_cast<std::uint8_t>(0x80 | (cp & 0x3F));
        }
        b.resize(static_cast<std::size_t>(o - b.data()));
        // A failed write returns false, and forEachTextPiece stops.
        return block.spill();
    });
    if (!ok || !block.flush())
        return Error{"the text could not be written"};
    return {};
}

// The two passes of writePlainText on a single string, in memory.
Bytes encodePlainText(std::u16string_view text) {
    PlainTextEncoder measure;
    measure.add(text, nullptr);
    measure.finish(nullptr);
    Bytes out;
    PlainTextEncoder encoder;
    if (measure.needsSignature())
        encoder.add(signatureUnit, &out);
    encoder.add(text, &out);
    encoder.finish(&out);
    return out;
}

} // namespace tarvellite
