// The plain-text decoder and the legacy-font scan on arbitrary bytes. The decoded text holds
// nothing the writer leaves out; the streamed reader builds the document the whole text gives;
// the streamed writer writes what the whole-text encoder does; and the document written and read
// again has the same paragraphs and text (behind the byte-order mark the writer puts in front
// of text that would not read back as UTF-16LE without one).

#include "core/document/legacy_fonts.h"
#include "core/document/plain_text.h"
#include "core/document/rich_text.h"

#include <cstdint>
#include <cstdlib>

namespace {

bool writable(std::u16string_view text) {
    char16_t high = 0;
    for (char16_t c : text) {
        const bool low = c >= 0xDC00 && c <= 0xDFFF;
        if (high != 0 && !low)
            return false;
        if (high == 0 && low)
            return false;
        high = c >= 0xD800 && c <= 0xDBFF ? c : 0;
        if ((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\v' && c != u'\f' && c != u'\r') ||
            c == 0x7F || c == tarvellite::objectReplacementCharacter)
            return false;
    }
    return high == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace tarvellite;
    const std::span<const std::uint8_t> bytes(data, size);
    const std::u16string text = decodePlainText(bytes);
    if (text.size() > 3 * size) // a precomposed letter splits into at most three units
        std::abort();
    if (!writable(text))
        std::abort();
    LegacyFontMap fonts;
    ScanLegacyFonts(bytes, fonts);

    const RichDocument doc = RichDocument::fromPlainText(text);
    std::vector<ReadWarning> warnings;
    if (readPlainText(bytes, warnings) != doc)
        std::abort();

    Bytes streamed;
    BytesSink sink(streamed);
    if (!writePlainText(doc, sink) ||
        streamed != encodePlainText(documentText(doc, u"\r\n", u"\v")))
        std::abort();

    const bool signatureAdded = streamed.size() >= 2 && streamed[0] == 0xFF &&
                                streamed[1] == 0xFE && !text.starts_with(u'\uFEFF');
    warnings.clear();
    const RichDocument again = readPlainText(streamed, warnings);
    const RichDocument expected =
        signatureAdded ? RichDocument::fromPlainText(u"\uFEFF" + text) : doc;
    if (again != expected || !warnings.empty())
        std::abort();
    return 0;
}
