// File kinds, headers, plain text and the legacy-font scan.

#include "core/app/byte_reader.h"
#include "core/app/messages.h"
#include "core/app/unicode.h"
#include "core/document/document_header.h"
#include "core/document/document_io.h"
#include "core/document/file_kind.h"
#include "core/document/legacy_fonts.h"
#include "core/document/plain_text.h"
#include "core/document/rtf_writer.h"

#include <gtest/gtest.h>

namespace tarvellite {
namespace {

// Checks the document file layer: which kind a file name selects, how the program's own header and
// the legacy header are written and measured, how plain text is detected, decoded and written back
// as UTF-16LE, and whether piecewise writers agree with whole-document ones. It also covers what
// LoadDocumentBody returns for each kind and how legacy font faces are found in an RTF font table.
// bytesOf, utf16le, sampleLayout and legacyHeader build the inputs. legacyHeader lays out a header
// whose length follows from its version, flag and record counts, so the expected body offsets can
// be summed by hand. Load-and-store round trips write through a BytesSink into a byte vector.
Bytes bytesOf(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

// Writes each UTF-16 unit low byte first, with no byte-order mark; a surrogate pair is written as
// its two units.
Bytes utf16le(std::u16string_view s) {
    Bytes out;
    for (char16_t c : s) {
        out.push_back(static_cast<std::uint8_t>(c & 0xFF));
        out.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    return out;
}

// One file name and the kind ClassifyFileName must give it.
struct KindCase {
    const char *name;
    FileKind kind;
};

// Only the last extension counts, and case is ignored, so archive.tar.rtf is RTF. A directory
// named my.rtf.d or Docs.tvl does not change the kind of a file inside it, under either kind of
// slash. No extension, an empty name, .html and .csv all give Txt, .DOCX gives Doc, and .tvl alone
// still gives Tvl.
TEST(ClassifyFileName, ByExtensionOfTheFileNameOnly) {
    const KindCase cases[] = {
        {"Letter.TVL", FileKind::Tvl},
        {"letter.tvl", FileKind::Tvl},
        {"old.TvP", FileKind::Tvp},
        {"x.tvx", FileKind::Tvx},
        {"~tv1A2.tmp", FileKind::Tmp},
        {"a.rtf", FileKind::Rtf},
        {"a.doc", FileKind::Doc},
        {"a.DOCX", FileKind::Doc},
        {"page.htm", FileKind::Htm},
        {"page.html", FileKind::Txt},
        {"notes.txt", FileKind::Txt},
        {"words.ued", FileKind::Ued},
        {"words.def", FileKind::Def},
        {"README", FileKind::Txt},
        {"data.csv", FileKind::Txt},
        {"/home/u/my.rtf.d/notes", FileKind::Txt},
        {"C:\\Docs.tvl\\notes", FileKind::Txt},
        {"/home/u/archive.tar.rtf", FileKind::Rtf},
        {"", FileKind::Txt},
        {".tvl", FileKind::Tvl},
    };
    for (const KindCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClassifyFileName(c.name), c.kind);
    }
}

// Each field differs from the others, so a field written at the wrong offset shows up in the round
// trip.
PageLayout sampleLayout() {
    PageLayout l;
    l.paperWidth = 11906;
    l.paperHeight = 16838;
    l.marginLeft = 1440;
    l.marginTop = 1080;
    l.marginRight = 1000;
    l.marginBottom = 900;
    return l;
}

// The own header is a fixed 1624 bytes: four 32-bit integers, a UTF-16 text from offset 16, the
// paper width little-endian at 68, and from 124 a recovery-path area that is all zeros when no
// path is given. Read back with a body appended, it gives body offset 1624, the same layout and an
// empty recovered path.
TEST(DocumentHeader, OwnHeaderLayoutAndRoundTrip) {
    const Bytes h = writeDocumentHeader(sampleLayout());
    ASSERT_EQ(h.size(), 1624u);
    ByteReader r(h);
    std::int32_t v[4];
    for (auto &x : v)
        r.i32(x);
    EXPECT_EQ(v[0], 2011);
    EXPECT_EQ(v[1], 11);
    EXPECT_EQ(v[2], 250);
    EXPECT_EQ(v[3], 4000);
    EXPECT_EQ(h[16], 'O'); // "Orvani Software" in UTF-16
    EXPECT_EQ(h[17], 0);
    EXPECT_EQ(h[68], 11906 & 0xFF); // paper width at offset 68
    EXPECT_EQ(h[69], 11906 >> 8);
    // ASSERT rather than EXPECT, so one bad byte stops the loop instead of reporting up to 1500
    // failures.
    for (std::size_t i = 124; i < 1624; ++i)
        ASSERT_EQ(h[i], 0) << "recovery path of a .tvl header must be zero at " << i;

    Bytes file = h;
    const Bytes body = bytesOf("{\\rtf1 x}");
    file.insert(file.end(), body.begin(), body.end());
    const DocumentHeader read = ReadDocumentHeader(file);
    EXPECT_EQ(read.kind, HeaderKind::Own);
    EXPECT_EQ(read.bodyOffset, 1624u);
    EXPECT_EQ(read.pageLayout, sampleLayout());
    EXPECT_TRUE(read.recoveredPath.empty());
}

// The path is stored as UTF-16 after an FF FE mark at offset 124. The header stays 1624 bytes, so
// a long path is cut, the cut flag reports it, and a surrogate pair is never split.
TEST(DocumentHeader, RecoveryPathIsStoredAfterFeffAndCutAtACharacterBoundary) {
    const std::u16string path = u"/home/u/Orvani Software/TarvelLite Docs/கடிதம்.tvl";
    const Bytes h = writeDocumentHeader(sampleLayout(), path);
    EXPECT_EQ(h[124], 0xFF);
    EXPECT_EQ(h[125], 0xFE);
    EXPECT_EQ(ReadDocumentHeader(h).recoveredPath, path);

    // 748 units and then a surrogate pair: the pair does not fit and is dropped whole.
    std::u16string longPath(748, u'a');
    longPath += u"\U0001F600";
    longPath += u"tail";
    bool cut = false;
    const Bytes h2 = writeDocumentHeader(PageLayout{}, longPath, &cut);
    EXPECT_TRUE(cut);
    ASSERT_EQ(h2.size(), 1624u);
    EXPECT_EQ(ReadDocumentHeader(h2).recoveredPath, std::u16string(748, u'a'));

    // cut is still true from the call before, so seeing it false here shows that
    // writeDocumentHeader sets the flag on every call rather than only raising it.
    std::u16string exact(maxRecoveryPathUnits, u'b');
    const Bytes h3 = writeDocumentHeader(PageLayout{}, exact, &cut);
    EXPECT_FALSE(cut);
    EXPECT_EQ(ReadDocumentHeader(h3).recoveredPath, exact);
}

// Any mismatch makes the whole file the body. Byte 12 is the low byte of the fourth integer, so
// 0xA1 there turns 4000 (0x0FA0) into 4001. A file one byte short of the header reads as no header
// at all, while RTF with no header and an empty file give offset 0.
TEST(DocumentHeader, MismatchesReadTheWholeFileAsBody) {
    Bytes h = writeDocumentHeader(sampleLayout());
    Bytes wrongVersion = h;
    wrongVersion[12] = 0xA1; // 4001
    EXPECT_EQ(ReadDocumentHeader(wrongVersion).bodyOffset, 0u);
    Bytes shortFile(h.begin(), h.begin() + 1623);
    EXPECT_EQ(ReadDocumentHeader(shortFile).kind, HeaderKind::None);
    EXPECT_EQ(ReadDocumentHeader(bytesOf("{\\rtf1 plain}")).bodyOffset, 0u);
    EXPECT_EQ(ReadDocumentHeader(Bytes{}).bodyOffset, 0u);
}

// The 32-bit magic, 8 zero bytes and the version make 16 bytes. Version 1000 then adds 36 bytes
// and 226 bytes of padding, while other versions add 252. Next come the flag, 4 zero bytes, the
// short and long record counts and 20 zero bytes, for 36 more. A set flag adds a 2720-byte block
// plus 36 bytes per long record, so long records take space only when the flag is set. Each short
// record takes 33 bytes.
Bytes legacyHeader(std::int32_t version, std::int32_t optionalFlag, std::int32_t shortCount,
                   std::int32_t longCount) {
    ByteWriter w;
    w.u32(legacyHeaderMagic);
    w.zeros(8);
    w.i32(version);
    if (version == 1000)
        w.zeros(36);
    w.zeros(version == 1000 ? 226 : 252);
    w.i32(optionalFlag);
    w.zeros(4);
    w.i32(shortCount);
    w.i32(longCount);
    w.zeros(20);
    if (optionalFlag) {
        w.zeros(2720);
        w.zeros(36 * static_cast<std::size_t>(longCount));
    }
    w.zeros(33 * static_cast<std::size_t>(shortCount));
    return w.take();
}

// Expected offsets are sums of what legacyHeader writes. For version 1000 with two short records:
// 16 + 36 + 226 + 36 + 2 × 33 = 380. The appended 'x' must not be counted in the header.
TEST(DocumentHeader, LegacyHeaderLengths) {
    struct Case {
        const char *name;
        std::int32_t version, flag, shortCount, longCount;
        std::size_t body;
    } cases[] = {
        {"version 1000, two short records", 1000, 0, 2, 0, 380},
        {"other version, no records", 3000, 0, 0, 0, 12 + 4 + 252 + 36},
        {"optional block and long records", 1000, 1, 1, 3,
         12 + 4 + 36 + 226 + 36 + 2720 + 108 + 33},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file = legacyHeader(c.version, c.flag, c.shortCount, c.longCount);
        ASSERT_EQ(file.size(), c.body);
        file.push_back('x');
        const DocumentHeader h = ReadDocumentHeader(file);
        EXPECT_EQ(h.kind, HeaderKind::Legacy);
        EXPECT_EQ(h.bodyOffset, c.body);
    }
    // Counts that run past the end, or are negative, are not a header.
    Bytes hostile = legacyHeader(1000, 0, 0, 0);
    // In a version-1000 header the flag sits at 278, so bytes 286 to 289 hold the short count
    // little-endian. 0xFF low and 0x7F high make it 0x7F0000FF, far past the end of the file.
    hostile[12 + 4 + 36 + 226 + 8] = 0xFF; // shortRecordCount huge
    hostile[12 + 4 + 36 + 226 + 11] = 0x7F;
    EXPECT_EQ(ReadDocumentHeader(hostile).bodyOffset, 0u);
    Bytes negative = legacyHeader(1000, 0, 0, 0);
    // With only the high byte set to 0xFF, the signed count is negative.
    negative[12 + 4 + 36 + 226 + 11] = 0xFF;
    EXPECT_EQ(ReadDocumentHeader(negative).bodyOffset, 0u);
    // A header that declares two short records needs 380 bytes; cut to 300, it reads as no header.
    Bytes truncated = legacyHeader(1000, 0, 2, 0);
    truncated.resize(300);
    EXPECT_EQ(ReadDocumentHeader(truncated).kind, HeaderKind::None);
}

// Input bytes, the text decodePlainText must give, and the encoding detectPlainTextEncoding must
// report.
struct DecodeCase {
    const char *name;
    Bytes body;
    std::u16string text;
    PlainTextEncoding encoding;
};

// A UTF-8 signature is kept as U+FEFF in the text. UTF-16LE is found by its zero bytes, by an FF
// FE mark, or, with no zero byte, from its units, as in the Tamil and Sinhala cases. A NUL inside
// valid UTF-8 leaves it UTF-8, and ASCII with one NUL stays ANSI. Zero units, a lone trailing
// zero, the odd last byte of UTF-16LE, and controls other than tab, vertical tab, line and page
// breaks are all dropped. U+FFFC from a file becomes U+FFFD. Input that is not valid UTF-8
// throughout is ANSI, whose accented letters come out as a base letter plus a combining mark.
TEST(PlainText, DecodesByContent) {
    const DecodeCase cases[] = {
        {"empty", {}, u"", PlainTextEncoding::Ansi},
        {"UTF-8 keeps its signature",
         bytesOf("\xEF\xBB\xBF\xE0\xAE\x95"
                 "a"),
         u"\uFEFF\u0B95a", PlainTextEncoding::Utf8},
        {"UTF-16LE by its zero bytes", utf16le(u"\u0B95 \u0B99"), u"\u0B95 \u0B99",
         PlainTextEncoding::Utf16Le},
        {"UTF-16LE drops a zero unit", utf16le(std::u16string(u"ab\0cd", 5)), u"abcd",
         PlainTextEncoding::Utf16Le},
        {"UTF-16LE Latin text", utf16le(u"hi there\r\n"), u"hi there\r\n",
         PlainTextEncoding::Utf16Le},
        {"UTF-16LE with a signature and no zero byte", bytesOf("\xFF\xFE\xAC\x20\xAC\x20"),
         u"\uFEFF\u20AC\u20AC", PlainTextEncoding::Utf16Le},
        {"UTF-8 with a NUL byte is not taken as UTF-16LE",
         bytesOf(std::string("\xE0\xAE\xB5\xE0\xAE\xA3\0 ok", 10)), u"\u0BB5\u0BA3 ok",
         PlainTextEncoding::Utf8},
        {"ASCII with a NUL in the high half of a unit", bytesOf(std::string("hello\0world!", 12)),
         u"helloworld!", PlainTextEncoding::Ansi},
        {"controls other than tab and breaks are dropped",
         bytesOf("a\x01"
                 "b\x1B\tc\x0C"),
         u"ab\tc\f", PlainTextEncoding::Ansi},
        {"a program named .txt shows its readable stretches",
         bytesOf(std::string("\x7F"
                             "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0usage: tool\0",
                             28) +
                 std::string(std::string_view("\x48\x89\xE5\0\0\x01\xC3\x90\0\x0F", 10)) +
                 std::string(std::string_view("\x48\x89\xE5\0\0\x01\xC3\x90\0\x0F", 10)) +
                 std::string("\0\0\x01\x02\0\0\x03\x04", 8)),
         u"usage: tool", PlainTextEncoding::Ansi},
        {"U+FFFC in a text is not taken for a picture", bytesOf("\xEF\xBF\xBC!"), u"\uFFFD!",
         PlainTextEncoding::Utf8},
        {"odd length UTF-16LE drops the last byte", bytesOf(std::string("a\0b\0c", 5)), u"ab",
         PlainTextEncoding::Utf16Le},
        {"a zero only as the last byte is dropped", bytesOf(std::string("ab\0", 3)), u"ab",
         PlainTextEncoding::Ansi},
        {"ANSI with precomposed letters split", bytesOf("caf\xE9 \x80"), u"cafe\u0301 \u20AC",
         PlainTextEncoding::Ansi},
        {"Tamil-only UTF-16LE without a zero byte", utf16le(u"\u0BA4\u0BAE\u0BBF\u0BB4\u0BCD"),
         u"\u0BA4\u0BAE\u0BBF\u0BB4\u0BCD", PlainTextEncoding::Utf16Le},
        {"Sinhala with ZWJ, no zero byte", utf16le(u"\u0DC1\u0DCA\u200D\u0DBB\u0DD3"),
         u"\u0DC1\u0DCA\u200D\u0DBB\u0DD3", PlainTextEncoding::Utf16Le},
        {"ASCII with tabs in every second byte stays ANSI", bytesOf("a\tb\tc\t"), u"a\tb\tc\t",
         PlainTextEncoding::Ansi},
        {"odd-length bytes that are not UTF-8 stay ANSI", bytesOf("\x95\x0B\x95"),
         u"\u2022\u000B\u2022", PlainTextEncoding::Ansi},
        {"UTF-8 without a signature", bytesOf("\xE0\xAE\xB5\xE0\xAE\xA3 caf\xC3\xA9\r\n"),
         u"\u0BB5\u0BA3 caf\u00E9\r\n", PlainTextEncoding::Utf8},
        {"UTF-8 with a four-byte sequence", bytesOf("x\xF0\x9F\x98\x80"), u"x\U0001F600",
         PlainTextEncoding::Utf8},
        {"almost UTF-8 but one bad byte is ANSI", bytesOf("\xC3\xA9 \xE9"),
         u"A\u0303\u00A9 e\u0301", PlainTextEncoding::Ansi},
        {"a truncated sequence at the end is ANSI", bytesOf("ab\xE0\xAE"), u"aba\u0300\u00AE",
         PlainTextEncoding::Ansi},
    };
    for (const DecodeCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(detectPlainTextEncoding(c.body), c.encoding);
        EXPECT_EQ(hexUnits(decodePlainText(c.body)), hexUnits(c.text));
    }
}

// LF and CRLF both become CRLF, U+2028 becomes a vertical tab, U+FFFC is dropped, and this Latin
// text gets no mark.
TEST(PlainText, WritesUtf16LeWithCrLfAndWithoutPictures) {
    const Bytes out = encodePlainText(u"a\nb\r\nc\u2028d\uFFFCe\vf");
    EXPECT_EQ(out, utf16le(u"a\r\nb\r\nc\vde\vf"));
}

// Text whose UTF-16LE bytes would read as 8-bit text gets a byte-order mark; other text none.
TEST(PlainText, SignatureOnlyWhereTheBytesWouldNotReadBack) {
    const struct {
        const char *name;
        std::u16string text;
        bool signature;
    } cases[] = {
        {"Latin", u"abc", false},
        {"Tamil without a space", u"\u0BA4\u0BAE\u0BBF\u0BB4\u0BCD", false},
        {"Tamil signs whose bytes are ASCII", u"\u0B41\u0B41", true},
        {"symbols alone", u"\u20AC\u2022", true},
        {"Gurmukhi letters whose bytes are line feeds", u"\u0A0A", true},
        {"bytes that start like a UTF-8 signature", u"\uBBEF\u20BF", true},
        {"a text that starts with U+FEFF has its own", u"\uFEFF\u20AC", false},
        {"empty", u"", false},
    };
    // An FF FE start counts as an added mark only when the text did not begin with U+FEFF itself.
    // Reading back must give U+FEFF in front exactly when a mark was added. For example, U+0B41 is
    // written 41 0B, an ASCII letter and a vertical tab, so it needs the mark.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes out = encodePlainText(c.text);
        const bool signature =
            out.size() >= 2 && out[0] == 0xFF && out[1] == 0xFE && !c.text.starts_with(u'\uFEFF');
        EXPECT_EQ(signature, c.signature);
        EXPECT_EQ(hexUnits(decodePlainText(out)),
                  hexUnits((c.signature ? u"\uFEFF" : u"") + c.text));
    }
}

// Bytes that once read one way and, written and read again, another: each keeps its
// paragraphs and text through a save.
TEST(PlainText, WhatIsReadIsWhatIsWrittenBack) {
    const Bytes inputs[] = {
        bytesOf("\x95\x0B\xAE\x0B\x24"),
        bytesOf("\x95\x0B\xAE\x95\x0B\x0B"),
        bytesOf("\x95\x0B\xB2\xAE\x0B"),
        bytesOf(std::string("\x0D\x61\x00\x00", 4)),
        bytesOf("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x95\x0B\xAE\x0B"),
        bytesOf("line\vbreak\rlone CR\n\x0Cpage"),
    };
    // Each input is loaded, stored as .txt and loaded again. The second load must keep the first
    // load's paragraph count and text and give no warnings.
    for (const Bytes &in : inputs) {
        // Widens each byte to a unit so the input shows in hex in the trace.
        SCOPED_TRACE(hexUnits(std::u16string(in.begin(), in.end())));
        const LoadedDocument first = LoadDocumentBody("a.txt", in).value();
        Bytes saved;
        BytesSink sink(saved);
        ASSERT_TRUE(StoreDocumentBody("a.txt", first.document, PageLayout{}, sink));
        const LoadedDocument again = LoadDocumentBody("a.txt", saved).value();
        EXPECT_EQ(again.document.paragraphs.size(), first.document.paragraphs.size());
        EXPECT_EQ(hexUnits(again.document.plainText()), hexUnits(first.document.plainText()));
        EXPECT_TRUE(again.warnings.empty());
    }
}

// The converter streams text through the piecewise reader and writers: cut anywhere, even
// between CR and LF, they give what the whole document gives.
TEST(PlainText, PiecewiseWritersMatchTheWholeDocument) {
    const std::u16string texts[] = {
        u"",       u"a",        u"a\r\nb",       u"\n",      u"a\r", u"x\vy\u2029z\r\r\nw",
        u"{\\}\t", u"only\r\n", u"\u20AC\u2022", u"\r\n\r\n"};
    for (const std::u16string &text : texts) {
        const RichDocument doc = RichDocument::fromPlainText(text);
        const Bytes rtf = writeRtf(doc);
        const Bytes plain = encodePlainText(documentText(doc, u"\r\n", u"\v"));
        // cut runs from 0 to text.size() inclusive, so an empty head and an empty tail are both
        // tried. For "a\r\nb", a cut at 2 falls between CR and LF.
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            SCOPED_TRACE(hexUnits(text) + " cut at " + std::to_string(cut));
            const std::u16string_view head = std::u16string_view(text).substr(0, cut);
            const std::u16string_view tail = std::u16string_view(text).substr(cut);
            Bytes streamed;
            BytesSink sink(streamed);
            // PlainRtfWriter fed two pieces must give, byte for byte, what writeRtf gives for the
            // whole document.
            PlainRtfWriter writer(sink);
            writer.add(head);
            writer.add(tail);
            ASSERT_TRUE(writer.finish());
            EXPECT_EQ(std::string(streamed.begin(), streamed.end()),
                      std::string(rtf.begin(), rtf.end()));

            // Whether a mark is needed is known only after all the text is seen. A first encoder
            // with null output only measures. A second one writes U+FEFF first if needed and then
            // the pieces, and the result must equal encodePlainText of documentText with "\r\n"
            // and "\v" as its separators.
            PlainTextEncoder measure, encoder;
            measure.add(head, nullptr);
            measure.add(tail, nullptr);
            measure.finish(nullptr);
            Bytes encoded;
            if (measure.needsSignature())
                encoder.add(u"\uFEFF", &encoded);
            encoder.add(head, &encoded);
            encoder.add(tail, &encoded);
            encoder.finish(&encoded);
            EXPECT_EQ(encoded, plain);

            // PlainTextParagraphs rebuilds the document from the pieces, and the result must equal
            // fromPlainText of the whole text.
            PlainTextParagraphs paragraphs;
            paragraphs.add(head);
            paragraphs.add(tail);
            EXPECT_EQ(paragraphs.finish(), doc);
        }
    }
}

// A program saved under a text name: the reader says so and shows the readable stretches.
TEST(PlainText, BinaryDataShowsWhatIsReadable) {
    // Sixteen header bytes are followed by 2000 copies of a ten-byte pattern that holds zeros,
    // with 46 bytes of NUL-separated readable strings after copy 700.
    Bytes program = bytesOf(std::string("\x7F"
                                        "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0",
                                        16));
    for (int i = 0; i < 2000; ++i) {
        const std::uint8_t code[] = {0x48, 0x89, 0xE5, 0x00, 0x00, 0x01, 0xC3, 0x90, 0x00, 0x0F};
        program.insert(program.end(), std::begin(code), std::end(code));
        if (i == 700)
            for (char c :
                 std::string("usage: tool "
                             "[FILE]\0GLIBC_2."
                             "34\0\xE0\xAE\xA4\xE0\xAE\xAE\xE0\xAE\xBF\xE0\xAE\xB4\xE0\xAF\x8D\0",
                             46))
                program.push_back(static_cast<std::uint8_t>(c));
    }
    // Only the readable stretches survive, each NUL-separated stretch becoming its own paragraph,
    // and exactly one warning names binary data.
    const LoadedDocument loaded = LoadDocumentBody("program.txt", program).value();
    ASSERT_EQ(loaded.warnings.size(), 1u);
    EXPECT_NE(loaded.warnings[0].message.find("binary data"), std::string::npos);
    EXPECT_EQ(loaded.document.plainText(),
              u"usage: tool [FILE]\nGLIBC_2.34\n\u0BA4\u0BAE\u0BBF\u0BB4\u0BCD");
}

// The UTF-8 signature is kept as U+FEFF, and CRLF makes one paragraph break. The saved UTF-16LE
// file starts FF FE, and it reads back with a single U+FEFF first, not two.
TEST(PlainText, SignatureSurvivesSaveAndReload) {
    LoadedDocument first = LoadDocumentBody("a.txt", bytesOf("\xEF\xBB\xBFhello\r\nworld")).value();
    EXPECT_EQ(first.document.plainText(), u"\uFEFFhello\nworld");
    Bytes saved;
    BytesSink sink(saved);
    ASSERT_TRUE(StoreDocumentBody("a.txt", first.document, PageLayout{}, sink));
    ASSERT_GE(saved.size(), 2u);
    EXPECT_EQ(saved[0], 0xFF);
    EXPECT_EQ(saved[1], 0xFE);
    const LoadedDocument again = LoadDocumentBody("a.txt", saved).value();
    EXPECT_EQ(again.document.plainText(), u"\uFEFFhello\nworld");
}

// This text is written with no mark, as the signature test shows for it, yet it must still be
// detected as UTF-16LE on reload.
TEST(PlainText, TamilOnlyTextSurvivesSaveAndReload) {
    const std::u16string tamil = u"\u0BA4\u0BAE\u0BBF\u0BB4\u0BCD";
    Bytes saved;
    BytesSink sink(saved);
    ASSERT_TRUE(StoreDocumentBody("t.txt", RichDocument::fromPlainText(tamil), PageLayout{}, sink));
    EXPECT_EQ(LoadDocumentBody("t.txt", saved)->document.plainText(), tamil);
}

// The numbered list gives 1. and 2. and the bullet list gives U+2022, each label followed by a
// tab. The footnote reference shows as 1 after Intro, and the note's own text is not written.
// Paragraphs join with CRLF, with no break after the last.
TEST(PlainText, ListLabelsAndNoteMarksAreWritten) {
    Result<LoadedDocument> rtf = LoadDocumentBody(
        "a.rtf",
        bytesOf(
            "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}}"
            "\\listid7}{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 ?;}}\\listid8}}"
            "{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}{\\listoverride\\listid8\\ls2}}"
            "Intro{\\super\\chftn}{\\footnote\\chftn note}\\par"
            "\\pard\\ls1 one\\par two\\par\\pard\\ls2 dot\\par\\pard end}"));
    ASSERT_TRUE(rtf);
    const std::u16string expected = u"Intro1\r\n1.\tone\r\n2.\ttwo\r\n\u2022\tdot\r\nend";
    Bytes saved;
    BytesSink sink(saved);
    ASSERT_TRUE(StoreDocumentBody("a.txt", rtf->document, PageLayout{}, sink));
    EXPECT_EQ(hexUnits(decodePlainText(saved)), hexUnits(expected));
    // documentText with CRLF for both separators gives the same text that the .txt store writes.
    EXPECT_EQ(documentText(rtf->document, u"\r\n", u"\r\n"), expected);
}

// Covers one- to four-byte sequences. A lone high surrogate becomes the three-byte U+FFFD, and
// both U+2028 and a paragraph end are written as the CRLF passed in.
TEST(PlainText, Utf8OutputOfEveryLength) {
    const RichDocument doc = RichDocument::fromPlainText(
        u"a\u00E9\u0B95\U0001F600" + std::u16string(1, char16_t(0xD800)) + u"z\u2028y\nnext");
    Bytes out;
    BytesSink sink(out);
    ASSERT_TRUE(writeUtf8Text(doc, sink, "\r\n"));
    EXPECT_EQ(std::string(out.begin(), out.end()),
              "a\xC3\xA9\xE0\xAE\x95\xF0\x9F\x98\x80\xEF\xBF\xBDz\r\ny\r\nnext");
}

// A .tvl holding bare RTF has no header and reads from 0. A stored .tvl has the 1624-byte own
// header and its layout, and is read the same under the upper-case .TVL name. A .tvp with a legacy
// header reads its UTF-16LE body from 380. An empty .txt, .rtf, .tvl or .tvp gives an empty
// document that still has one paragraph.
TEST(LoadDocumentBody, HeaderKindsAndEmptyFiles) {
    // A .tvl with plain RTF and no header reads from offset 0.
    auto plain = LoadDocumentBody("x.tvl", bytesOf("{\\rtf1 Hello}"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->header.kind, HeaderKind::None);
    EXPECT_EQ(plain->document.plainText(), u"Hello");

    // A stored .tvl reads back with its layout.
    Bytes file;
    BytesSink sink(file);
    ASSERT_TRUE(
        StoreDocumentBody("x.tvl", RichDocument::fromPlainText(u"Hi"), sampleLayout(), sink));
    auto headed = LoadDocumentBody("x.TVL", file);
    ASSERT_TRUE(headed);
    EXPECT_EQ(headed->header.bodyOffset, 1624u);
    EXPECT_EQ(headed->header.pageLayout, sampleLayout());
    EXPECT_EQ(headed->document.plainText(), u"Hi");

    // A .tvp with the legacy header: the plain-text body follows it.
    Bytes tvp = legacyHeader(1000, 0, 2, 0);
    const Bytes text = utf16le(u"\u0B85 \u0B86");
    tvp.insert(tvp.end(), text.begin(), text.end());
    auto legacy = LoadDocumentBody("old.tvp", tvp);
    ASSERT_TRUE(legacy);
    EXPECT_EQ(legacy->header.bodyOffset, 380u);
    EXPECT_EQ(legacy->document.plainText(), u"\u0B85 \u0B86");

    for (const char *name : {"e.txt", "e.rtf", "e.tvl", "e.tvp"}) {
        SCOPED_TRACE(name);
        auto empty = LoadDocumentBody(name, Bytes{});
        ASSERT_TRUE(empty);
        EXPECT_TRUE(empty->document.empty());
        EXPECT_EQ(empty->document.paragraphs.size(), 1u);
    }
}

TEST(LoadDocumentBody, NonRtfInAnRtfKind) {
    auto html = LoadDocumentBody("page.htm", bytesOf("<html><body>Hi</body></html>"));
    ASSERT_TRUE(html);
    EXPECT_EQ(html->document.plainText(), u"<html><body>Hi</body></html>");
    EXPECT_FALSE(html->warnings.empty());

    auto zip = LoadDocumentBody("a.docx", bytesOf(std::string("PK\3\4\x14\0\0\0", 8)));
    ASSERT_FALSE(zip);
    EXPECT_NE(zip.error().message.find("ZIP"), std::string::npos);
    auto utf16 = LoadDocumentBody("a.rtf", utf16le(u"{\\rtf1 x}"));
    ASSERT_FALSE(utf16);
    EXPECT_NE(utf16.error().message.find("UTF-16"), std::string::npos);

    // The program's own kinds are not guessed at: what is not RTF behind an optional header
    // is not a TarvelLite document, whatever it holds.
    for (const char *name : {"a.tvl", "a.tvx", "a.tmp"})
        for (const Bytes &body :
             {bytesOf("just some text"), bytesOf("\x01\x02\x03 binary"), utf16le(u"text")}) {
            SCOPED_TRACE(name);
            auto r = LoadDocumentBody(name, body);
            ASSERT_FALSE(r);
            EXPECT_EQ(r.error().describe(), "the file is not a TarvelLite document");
        }
}

// The presenter collects what ReportReadWarnings shows, and each message must carry the warning
// icon. A clean file shows nothing. The hostile file's font size and its 30000-deep nesting are
// reported together in one message that names the file.
TEST(LoadDocumentBody, WarningsReachTheUser) {
    std::vector<std::string> shown;
    ScopedMessagePresenter presenter([&shown](const Message &m) {
        EXPECT_EQ(m.icon, MessageIcon::Warning);
        shown.push_back(m.text);
        return MessageAnswer::Ok;
    });
    auto clean = LoadDocumentBody("a.rtf", bytesOf("{\\rtf1 fine}"));
    ASSERT_TRUE(clean);
    ReportReadWarnings("a.rtf", clean->warnings);
    EXPECT_TRUE(shown.empty());

    auto hostile =
        LoadDocumentBody("b.rtf", bytesOf("{\\rtf1\\fs2000000000 a" + std::string(30000, '{') +
                                          "x" + std::string(30000, '}') + "b}"));
    ASSERT_TRUE(hostile);
    ReportReadWarnings("b.rtf", hostile->warnings);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("b.rtf"), std::string::npos) << shown[0];
    EXPECT_NE(shown[0].find("font size"), std::string::npos) << shown[0];
    EXPECT_NE(shown[0].find("nested deeper"), std::string::npos) << shown[0];
}

// UTF-8 without a signature is found by content whatever the name, so README and .csv load like
// .txt. Each LF ends a paragraph, and the trailing LF leaves an empty last paragraph, seen as the
// final "|".
TEST(LoadDocumentBody, Utf8TextFilesWithoutASignature) {
    const std::string tamil = "\xE0\xAE\xB5\xE0\xAE\xA3\xE0\xAE\x95\xE0\xAE\xAE\xE0\xAF\x8D";
    for (const char *name : {"notes.txt", "README", "list.csv"}) {
        SCOPED_TRACE(name);
        auto r = LoadDocumentBody(name, bytesOf(tamil + "\nline two\n"));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->document.plainText(u"|"), u"\u0BB5\u0BA3\u0B95\u0BAE\u0BCD|line two|");
    }
}

// The scan returns whether any face was found and maps each font index to its name, kind and
// index. Faces beginning TAM or TAB are taken, TAB even in mixed case. A panose group before the
// name is skipped, the scan stops at the first CR LF, and names are cut to 31 characters.
TEST(ScanLegacyFonts, FindsTamAndTabFacesInTheFontTable) {
    struct Case {
        const char *name;
        std::string body;
        LegacyFontMap expected;
    } cases[] = {
        {"one TAM font at index 0",
         "{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset0 TAMFONTA;}{\\f1\\fnil Arial;}}",
         {{0, {"TAMFONTA", LegacyFontKind::Tam, 0}}}},
        {"TAB in any case after a panose group",
         "{\\rtf1{\\fonttbl{\\f0\\froman\\fcharset0 Times;}{\\f1\\fnil{\\*\\panose "
         "0202}TaBKural;}}",
         {{1, {"TaBKural", LegacyFontKind::Tab, 1}}}},
        {"no legacy font", "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Latha;}}", {}},
        {"scan ends at the first CR LF",
         "{\\rtf1{\\fonttbl{\\f0 Arial;}\r\n{\\f1 TAM-Kambar;}}",
         {}},
        {"long names are cut to 31 characters",
         "{\\rtf1{\\fonttbl{\\f0 TAMaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa;}}",
         {{0, {"TAMaaaaaaaaaaaaaaaaaaaaaaaaaaaa", LegacyFontKind::Tam, 0}}}},
        {"no font table", "{\\rtf1 TAM text;}", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LegacyFontMap found;
        EXPECT_EQ(ScanLegacyFonts(bytesOf(c.body), found), !c.expected.empty());
        EXPECT_EQ(found, c.expected);
    }

    // A font table that starts after the first 4096 bytes is not found.
    std::string late =
        "{\\rtf1{\\info{\\comment " + std::string(4100, 'x') + "}}{\\fonttbl{\\f0 TAMFONTA;}}";
    LegacyFontMap found;
    EXPECT_FALSE(ScanLegacyFonts(bytesOf(late), found));
}

// The same bytes are scanned under .rtf but not under .tvl, so only the .rtf load reports legacy
// fonts and their faces.
TEST(LoadDocumentBody, ScansLegacyFontsOnlyForRtfFileKinds) {
    const Bytes rtf =
        bytesOf("{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset0 TAMFONTA;}}\\f0 \\'aa\\'e8}");
    auto asRtf = LoadDocumentBody("a.rtf", rtf);
    ASSERT_TRUE(asRtf);
    EXPECT_TRUE(asRtf->hasLegacyFonts);
    EXPECT_EQ(asRtf->legacyFonts.at(0).faceName, "TAMFONTA");
    auto asTvl = LoadDocumentBody("a.tvl", rtf);
    ASSERT_TRUE(asTvl);
    EXPECT_FALSE(asTvl->hasLegacyFonts);
}

} // namespace
} // namespace tarvellite
