/*
 * Decides whether a word lies inside a web or e-mail address by widening it to the run around it.
 * The run stretches outwards to white space or an enclosing bracket or quote, then sheds sentence
 * punctuation from its end, but never from the word itself. A run with no ':', '@' or '.' is
 * refused at once; the rest go through isAddress's patterns.
 */
#include "core/spelling/text_addresses.h"

#include "core/input/word_boundary.h"

namespace tarvellite {

namespace {

bool endsRun(char16_t c) {
    switch (c) {
    case u'<':
    case u'>':
    case u'"':
    case u'(':
    case u')':
    case u'[':
    case u']':
    case u'{':
    case u'}':
    case 0x201C:
    case 0x201D:
    case 0x2018:
    case 0x2019:
    case 0x00AB:
    case 0x00BB: return true;
    default: return wordClassOf(c) == WordClass::Space;
    }
}

bool closesSentence(char16_t c) {
    return c == u'.' || c == u',' || c == u';' || c == u':' || c == u'!' || c == u'?' ||
           c == u'\'' || c == 0x0964 || c == 0x0965;
}

bool startsWithNoCase(std::u16string_view s, std::u16string_view prefix) {
    if (s.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char16_t c = s[i];
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

bool isAddress(std::u16string_view run) {
    if (run.find(u"://") != std::u16string_view::npos)
        return true;
    if (startsWithNoCase(run, u"www.") || startsWithNoCase(run, u"mailto:"))
        return run.size() > 7;
    const std::size_t at = run.find(u'@');
    if (at == std::u16string_view::npos || at == 0 || run.find(u'@', at + 1) != run.npos)
        return false;
    const std::size_t dot = run.find(u'.', at + 2);
    return dot != std::u16string_view::npos && dot + 1 < run.size();
}

} // namespace

bool isInAddress(std::u16string_view text, std::size_t start, std::size_t end) {
    if (start >= end || end > text.size())
        return false;
    std::size_t from = start;
    while (from > 0 && !endsRun(text[from - 1]))
        --from;
    std::size_t to = end;
    while (to < text.size() && !endsRun(text[to]))
        ++to;
    while (to > end && closesSentence(text[to - 1]))
        --to;
    const std::u16string_view run = text.substr(from, to - from);
    // Cheap refusal for the usual word: no character that an address needs.
    if (run.find_first_of(u":@.") == std::u16string_view::npos)
        return false;
    return isAddress(run);
}

} // namespace tarvellite
