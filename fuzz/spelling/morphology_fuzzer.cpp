// Reads arbitrary bytes as an inflection file, as a dictionary folder's ".tdm" is read; the
// compiled form of what parses is read again, and analysing words with it stays bounded.

#include "core/spelling/morphology.h"
#include "core/spelling/rule_file.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace tarvellite;
    std::string why;
    const std::optional<Morphology> morphology =
        Morphology::parse(decodeTextFile({data, size}), why);
    if (!morphology)
        return 0;
    // The compiled form (what the dictionary folder stores) is read again without harm.
    std::string again;
    (void)Morphology::parse(morphology->compiled(), again);
    // Any stem of three units or more is known: every ending the file allows is tried.
    const auto known = [](std::u16string_view stem) { return stem.size() >= 3; };
    for (const std::u16string_view word :
         {std::u16string_view(u"\u0B95\u0BA3\u0BCD\u0B95\u0BB3\u0BBF\u0BB2\u0BCD"),
          std::u16string_view(u"\u0CAE\u0CB0\u0CA6\u0CB2\u0CCD\u0CB2\u0CBF"),
          std::u16string_view(u"abcdefghij")})
        (void)morphology->analyse(word, known);
    return 0;
}
