#pragma once

// Plain-text bodies: reading in the three encodings the program accepts, writing UTF-16LE.
// See docs/formats/plain-text.md.

#include "core/app/byte_reader.h"
#include "core/app/result.h"
#include "core/document/output_sink.h"
#include "core/document/rich_text.h"
#include "core/document/rtf_reader.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace tarvellite {

enum class PlainTextEncoding { Utf8, Utf16Le, Ansi };

/// The encoding of a plain-text body, decided by content (docs/formats/plain-text.md):
/// - UTF-8 when it starts with EF BB BF;
/// - UTF-16LE when its units decode cleanly and either it starts with FF FE, or zero bytes
///   stand in the high half of units (as Latin letters, digits, spaces and line breaks give),
///   hardly ever in the low half, and the text is plainly not 8-bit text, or it has no zero byte at
///   all and every unit is an Indic letter, ZWJ, ZWNJ or U+FEFF (Indic text without spaces or line
///   breaks);
/// - otherwise UTF-8 when it is valid UTF-8 with a byte above 0x7F once zero bytes and
///   control characters are left out, else the ANSI code page (Windows-1252).
PlainTextEncoding detectPlainTextEncoding(std::span<const std::uint8_t> body);

/// What a read of a plain-text body found besides its text.
struct PlainTextFindings {
    PlainTextEncoding encoding = PlainTextEncoding::Ansi;
    /// The body is not text (a program, an archive): only its readable stretches, of at least
    /// four characters each, were kept, one a line.
    bool binary = false;
    /// Zero bytes (UTF-16LE: zero units) left out.
    std::size_t zeros = 0;
    /// Control characters other than tab, line feed, vertical tab, form feed and carriage
    /// return left out; lone surrogates replaced by U+FFFD.
    std::size_t controls = 0;
    /// UTF-16LE of odd length: the last byte was left out.
    bool oddLength = false;

    /// One warning for each of the above that happened.
    std::vector<ReadWarning> warnings() const;
};

/// Decodes a plain-text body and hands its text to `put` in pieces of at most 64 Ki units.
/// UTF-8 keeps its signature as a leading U+FEFF, and so does UTF-16LE; ANSI text has its
/// precomposed letters split into base letters and combining marks. The text never holds a
/// zero, a control character other than tab, LF, VT, FF and CR, a lone surrogate or U+FFFC
/// (read as U+FFFD). Never fails.
/// `progress`, when given, is called with the bytes of `body` read so far, about once a
/// megabyte.
PlainTextFindings decodePlainText(std::span<const std::uint8_t> body,
                                  const std::function<void(std::u16string_view)> &put,
                                  const ReadProgress &progress = {});

/// The same text whole.
std::u16string decodePlainText(std::span<const std::uint8_t> body);

/// Builds a document of unformatted paragraphs from text handed over in pieces, as
/// `RichDocument::fromPlainText` does from the whole: CR LF, CR, LF and U+2029 end
/// paragraphs; vertical tab becomes a line break. A CR LF may be split between pieces.
class PlainTextParagraphs {
  public:
    explicit PlainTextParagraphs(const CharFormat &format = CharFormat{});
    void add(std::u16string_view piece);
    /// The document; the builder is empty afterwards.
    RichDocument finish();
    /// The paragraphs completed so far (not the one being filled), taken out of the builder.
    std::vector<Paragraph> takeCompleted();
    /// Units held in completed paragraphs and the one being filled.
    std::size_t heldUnits() const { return held_; }

  private:
    void endParagraph();
    CharFormat format_;
    std::vector<Paragraph> done_;
    std::u16string current_;
    std::size_t held_ = 0;
    bool afterCr_ = false;
};

/// Reads a plain-text body into a document without holding its whole text apart from it;
/// `warnings` gets what `PlainTextFindings::warnings` says. `progress`, when given, is called
/// with the bytes of `body` read so far, about once a megabyte.
RichDocument readPlainText(std::span<const std::uint8_t> body, std::vector<ReadWarning> &warnings,
                           const ReadProgress &progress = {});

/// Hands the text of `doc` to `put` piece by piece, as a plain-text file holds it: paragraphs
/// joined by `paragraphBreak` (none after the last), line breaks as `lineBreak`, pictures left
/// out, and every bulleted or numbered paragraph starting with the label the document shows
/// ("1.", "iv)", "\u2022") and a tab. Stops and returns false as soon as `put` does.
bool forEachTextPiece(const RichDocument &doc, std::u16string_view paragraphBreak,
                      std::u16string_view lineBreak,
                      const std::function<bool(std::u16string_view)> &put);

/// The pieces of `forEachTextPiece` joined.
std::u16string documentText(const RichDocument &doc, std::u16string_view paragraphBreak,
                            std::u16string_view lineBreak);

/// What the units of a body say about it being UTF-16LE text, gathered unit by unit: the
/// reader decides with it, and the writer uses it to make sure its bytes read back.
class Utf16Evidence {
  public:
    void add(char16_t u);
    /// Whether the units seen decode cleanly and say UTF-16LE (see
    /// `detectPlainTextEncoding`); `signature`: the body starts with FF FE.
    bool saysUtf16(bool signature) const;
    std::size_t units() const { return units_; }
    /// `add` for a printable ASCII unit when nothing is pending; false (and nothing taken)
    /// otherwise.
    bool takeAscii(std::uint8_t) {
        if (pendingHigh_ != 0 || need_ != 0)
            return false;
        ++units_;
        ++highZeros_;
        allIndic_ = false;
        return true;
    }

  private:
    std::size_t units_ = 0, highZeros_ = 0, lowZeros_ = 0, bad_ = 0;
    bool allIndic_ = true;
    char16_t pendingHigh_ = 0;
    // A UTF-8 check of the units' nonzero bytes.
    int need_ = 0;
    std::uint8_t lo_ = 0x80, hi_ = 0xBF;
    bool utf8Bad_ = false;
    void utf8Byte(std::uint8_t b);
};

/// Turns text into the bytes of a UTF-16LE text file, piece by piece: every paragraph break
/// ("\r\n", "\r", "\n" or U+2029) as CR LF, a line break (U+2028 or VT) as VT, so that it
/// reads back as a line break; the U+FFFC that stands for a picture, zeros and control
/// characters other than tab and form feed left out; a lone surrogate as U+FFFD.
/// A text file has no byte-order mark unless its bytes would not read back as UTF-16LE without
/// one (text of a few symbols, say): a writer runs an encoder over the text once to learn
/// that, then writes it with a second one.
class PlainTextEncoder {
  public:
    /// Appends the bytes of `piece` to `out`; with `out` null only takes note of them.
    void add(std::u16string_view piece, Bytes *out);
    /// Ends the text: a lone high surrogate at its end is written as U+FFFD.
    void finish(Bytes *out);
    /// After `finish`: whether the bytes need FF FE in front to read back as UTF-16LE.
    bool needsSignature() const;

  private:
    void unit(char16_t u, Bytes *out);
    void putUnit(char16_t u, Bytes *out);
    bool afterCr_ = false;
    char16_t pendingHigh_ = 0;
    char16_t first_[2] = {0, 0};
    Utf16Evidence evidence_;
    std::vector<std::uint8_t> scratch_; // room for the bytes of a piece
    std::uint8_t *o_ = nullptr;         // where `add` writes in it
};

/// Writes the text of `doc` (as `forEachTextPiece` gives it) to `out` as `PlainTextEncoder`
/// encodes it, in blocks of a bounded size. Fails only when `out` fails.
Status writePlainText(const RichDocument &doc, OutputSink &out);

/// The same text as UTF-8 with `lineEnd` between paragraphs and `lineBreak` for line breaks.
Status writeUtf8Text(const RichDocument &doc, OutputSink &out, std::string_view lineEnd,
                     std::string_view lineBreak);
inline Status writeUtf8Text(const RichDocument &doc, OutputSink &out, std::string_view lineEnd) {
    return writeUtf8Text(doc, out, lineEnd, lineEnd);
}

/// `text` as `writePlainText` writes it.
Bytes encodePlainText(std::u16string_view text);

} // namespace tarvellite
