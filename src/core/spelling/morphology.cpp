/*
 * Reads continuation-class source text line by line into a Morphology, and writes it back out in
 * stored form. Entries are first held as Pending records that still carry class names, because a >
 * list may name a class declared further down. Once every class is known, names become bits (bit 0
 * for #, bit c + 1 for class c), and entries are stable-sorted by the last unit of their suffix.
 * lastUnitRange then binary-searches lastUnits_ for the entries whose suffix could end a given
 * word. Entries with an empty suffix sit apart at the front, counted by emptyCount_.
 */
#include "core/spelling/morphology.h"

#include "core/spelling/normalize.h"

#include <algorithm>

namespace tarvellite {

namespace {

// The byte order mark is stripped only from the front, where a file's first line may carry it.
std::u16string_view trimmed(std::u16string_view s) {
    while (!s.empty() &&
           (s.front() == u' ' || s.front() == u'\t' || s.front() == u'\r' || s.front() == 0xFEFF))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == u' ' || s.back() == u'\t' || s.back() == u'\r'))
        s.remove_suffix(1);
    return s;
}

// Splits on runs of spaces and tabs, so leading, trailing or doubled separators give no empty
// fields; "a  b\t" gives "a" and "b".
std::vector<std::u16string_view> fields(std::u16string_view s) {
    std::vector<std::u16string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == u' ' || s[i] == u'\t'))
            ++i;
        std::size_t j = i;
        while (j < s.size() && s[j] != u' ' && s[j] != u'\t')
            ++j;
        if (j > i)
            out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

bool isClassName(std::u16string_view s) {
    if (s.empty())
        return false;
    for (char16_t c : s)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
              c == u'_'))
            return false;
    return true;
}

// Narrows each UTF-16 unit to one char, for names shown in error messages.
std::string ascii(std::u16string_view s) {
    return std::string(s.begin(), s.end());
}

// A suffix or replacement in the stored form of words. A lone sign is not a word, so it is
// brought to that form behind a letter that no suffix begins with.
std::u16string storedForm(std::u16string_view s) {
    if (s.empty())
        return {};
    std::u16string w = u"\u0915" + std::u16string(s);
    normalizeWord(w);
    // Drops the one letter put in front, leaving the normalized suffix or replacement.
    return w.substr(1);
}

} // namespace

std::optional<Morphology> Morphology::parse(std::u16string_view text, std::string &error) {
    // Class names after > stay text until the whole source is read, since they may name a class
    // declared later.
    struct Pending {
        std::u16string replacement, suffix;
        std::vector<std::u16string> next;
        std::uint32_t classIndex;
        std::size_t line;
    };
    Morphology m;
    std::vector<Pending> pending;
    std::vector<std::u16string> rootNames;
    bool inStem = false, rootSeen = false;
    std::size_t lineNumber = 0;
    // Writes the message with the line being read, then yields nullopt, which converts to an empty
    // optional<Morphology>.
    const auto fail = [&](const std::string &why) {
        error = "line " + std::to_string(lineNumber) + ": " + why;
        return std::nullopt;
    };
    std::size_t start = 0;
    // The <= lets a last line without a newline be read; text ending in a newline yields one more
    // empty line, which is skipped. After the last line, start becomes size + 1 and the loop ends.
    while (start <= text.size()) {
        std::size_t end = text.find(u'\n', start);
        if (end == std::u16string_view::npos)
            end = text.size();
        ++lineNumber;
        std::u16string_view line = trimmed(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line[0] == u';' || line[0] == u'#')
            continue;
        // A comment may follow a value.
        if (const std::size_t semi = line.find(u" ;"); semi != std::u16string_view::npos)
            line = trimmed(line.substr(0, semi));
        if (line.front() == u'[') {
            if (line.back() != u']')
                return fail("a section name lacks its ]");
            const std::u16string_view name = line.substr(1, line.size() - 2);
            // [Stem] may appear again later; its lines then add to what was already read.
            if (name == u"Stem") {
                inStem = true;
                continue;
            }
            if (!isClassName(name))
                return fail("a class name may hold only ASCII letters, digits and _");
            if (std::find(m.classNames_.begin(), m.classNames_.end(), name) != m.classNames_.end())
                return fail("the class " + ascii(name) + " is named twice");
            // Bit 0 of next means the word may end and class c takes bit c + 1, so 62 classes use
            // bits 1 to 62.
            if (m.classNames_.size() >= 62)
                return fail("more than 62 classes");
            m.classNames_.emplace_back(name);
            inStem = false;
            continue;
        }
        if (inStem && line.substr(0, 10) == u"NotEnding=") {
            for (std::u16string_view f : fields(line.substr(10)))
                m.notEndings_.push_back(storedForm(f));
            continue;
        }
        if (inStem) {
            if (line.substr(0, 5) != u"Next=")
                return fail("[Stem] holds only Next= and NotEnding=");
            for (std::u16string_view f : fields(line.substr(5)))
                rootNames.emplace_back(f);
            rootSeen = true;
            continue;
        }
        // Every entry belongs to the class whose header came last.
        if (m.classNames_.empty())
            return fail("an entry before the first class");
        // Without >, substr(0, npos) takes the whole line as the entry.
        const std::size_t arrow = line.find(u'>');
        const std::u16string_view entry = trimmed(line.substr(0, arrow));
        Pending p;
        p.classIndex = static_cast<std::uint32_t>(m.classNames_.size() - 1);
        p.line = lineNumber;
        if (entry.find(u' ') != std::u16string_view::npos ||
            entry.find(u'\t') != std::u16string_view::npos)
            return fail("an entry is one suffix (or replacement:suffix) before its >");
        // An entry without > may only end a word, as if it read "> #".
        if (arrow == std::u16string_view::npos) {
            p.next.push_back(u"#");
        } else {
            for (std::u16string_view f : fields(line.substr(arrow + 1)))
                p.next.emplace_back(f);
            if (p.next.empty())
                return fail("nothing follows >");
        }
        if (entry.front() == u'(') {
            // (a|b)suffix: after a stem ending in a or in b, which stays.
            const std::size_t close = entry.find(u')');
            if (close == std::u16string_view::npos || entry.find(u':') != std::u16string_view::npos)
                return fail("(a|b)suffix lacks its ) or has a replacement too");
            const std::u16string_view rest = entry.substr(close + 1);
            // For (ி|ை)யை this yields two entries: replacement ி with suffix ியை, and replacement
            // ை with suffix ையை. Taking the suffix off and putting the replacement back leaves the
            // stem's last letter in place.
            std::u16string_view alternatives = entry.substr(1, close - 1);
            while (true) {
                const std::size_t bar = alternatives.find(u'|');
                const std::u16string_view a = alternatives.substr(0, bar);
                if (a.empty() || rest.empty())
                    return fail("an empty alternative or suffix");
                Pending q = p;
                q.replacement = storedForm(a);
                q.suffix = storedForm(std::u16string(a) + std::u16string(rest));
                pending.push_back(std::move(q));
                if (bar == std::u16string_view::npos)
                    break;
                alternatives.remove_prefix(bar + 1);
            }
            continue;
        }
        // "ு:" gives replacement ு and an empty suffix; "ம்:த்தை" gives replacement ம் and suffix
        // த்தை.
        const std::size_t colon = entry.find(u':');
        if (colon == std::u16string_view::npos) {
            p.suffix = storedForm(entry);
        } else {
            p.replacement = storedForm(entry.substr(0, colon));
            p.suffix = storedForm(entry.substr(colon + 1));
        }
        // With both empty, the entry would take nothing off and put nothing back.
        if (p.suffix.empty() && p.replacement.empty())
            return fail("an entry changes nothing");
        pending.push_back(std::move(p));
    }
    // For the class at index 2, bit = 2 << 2 = 8.
    const auto bitOf = [&](const std::u16string &name, std::uint64_t &bit) {
        if (name == u"#") {
            bit = 1;
            return true;
        }
        const auto at = std::find(m.classNames_.begin(), m.classNames_.end(), name);
        if (at == m.classNames_.end())
            return false;
        bit = std::uint64_t(2) << (at - m.classNames_.begin());
        return true;
    };
    if (!pending.empty() && !rootSeen) {
        lineNumber = 0;
        return fail("no [Stem] section says which classes follow a word");
    }
    for (const std::u16string &name : rootNames) {
        std::uint64_t bit = 0;
        // # only ends a word after an ending, so [Stem] may not name it.
        if (name == u"#" || !bitOf(name, bit)) {
            lineNumber = 0;
            return fail("[Stem] names an unknown class " + ascii(name));
        }
        m.rootNext_ |= bit;
    }
    for (Pending &p : pending) {
        Entry e;
        e.replacement = std::move(p.replacement);
        e.suffix = std::move(p.suffix);
        e.classIndex = p.classIndex;
        // True for a suffix such as க்க, whose first unit is a consonant and second a virama.
        // eachEnding uses this to refuse such a suffix right after another virama.
        e.deadStart = e.suffix.size() >= 2 && !isVirama(e.suffix[0]) && isVirama(e.suffix[1]);
        for (const std::u16string &name : p.next) {
            std::uint64_t bit = 0;
            if (!bitOf(name, bit)) {
                lineNumber = p.line;
                return fail("unknown class " + ascii(name));
            }
            e.next |= bit;
        }
        m.entries_.push_back(std::move(e));
    }
    // An empty suffix gives 0, which sorts below every real unit, so those entries come first. The
    // stable sort keeps source order among entries with the same last unit.
    const auto last = [](const Entry &e) -> char16_t {
        return e.suffix.empty() ? 0 : e.suffix.back();
    };
    std::stable_sort(m.entries_.begin(), m.entries_.end(),
                     [&](const Entry &a, const Entry &b) { return last(a) < last(b); });
    // lastUnits_ mirrors entries_ index for index, so equal_range over it finds entries by the
    // last unit of their suffix.
    for (const Entry &e : m.entries_) {
        m.lastUnits_.push_back(last(e));
        m.emptyCount_ += e.suffix.empty();
    }
    return m;
}

std::pair<std::size_t, std::size_t> Morphology::lastUnitRange(char16_t last) const {
    // No suffix ends in 0; eachEnding tries the empty-suffix entries separately through
    // emptyCount_.
    if (last == 0)
        return {0, 0};
    // The search skips the empty-suffix entries at the front, so those entries are never returned
    // twice.
    const auto [from, to] = std::equal_range(
        lastUnits_.begin() + static_cast<std::ptrdiff_t>(emptyCount_), lastUnits_.end(), last);
    return {static_cast<std::size_t>(from - lastUnits_.begin()),
            static_cast<std::size_t>(to - lastUnits_.begin())};
}

// The output parses back to the same entries: an (a|b) entry comes out as a:a+rest, and an entry
// that may only end a word comes out as "> #".
std::u16string Morphology::compiled() const {
    std::u16string out = u"[Stem]\nNext=";
    for (std::size_t c = 0; c < classNames_.size(); ++c)
        if (rootNext_ & (std::uint64_t(2) << c))
            out += classNames_[c] + u" ";
    out += u"\n";
    if (!notEndings_.empty()) {
        out += u"NotEnding=";
        for (const std::u16string &e : notEndings_)
            out += e + u" ";
        out += u"\n";
    }
    // Within each class, entries come out in their sorted order, not in the order of the source.
    for (std::size_t c = 0; c < classNames_.size(); ++c) {
        out += u"[" + classNames_[c] + u"]\n";
        for (const Entry &e : entries_) {
            if (e.classIndex != c)
                continue;
            out += e.replacement.empty() ? e.suffix : e.replacement + u":" + e.suffix;
            out += u" >";
            if (e.next & 1)
                out += u" #";
            for (std::size_t d = 0; d < classNames_.size(); ++d)
                if (e.next & (std::uint64_t(2) << d))
                    out += u" " + classNames_[d];
            out += u"\n";
        }
    }
    return out;
}

} // namespace tarvellite
