#pragma once

#include "core/spelling/syllables.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvellite {

/// The inflections of a language as continuation classes: which endings may follow a word of
/// the dictionary, and which may follow each ending. A word not in the dictionary is taken
/// apart from its end: an ending is taken off (its replacement put back), then another that may
/// stand before it, and so on, until what remains is a dictionary word that the first ending
/// taken may follow.
///
/// Source text (UTF-8 in files; `;` and `#` at the start of a line begin comments):
///
///     [Stem]
///     Next=NOUN VERB           ; the classes that may follow a dictionary word
///     NotEnding=க் ச்           ; a dictionary word ending so is no stem (a form with a
///                              ; sandhi letter, say)
///     [NOUN]                   ; a class: one entry a line
///     ை > CLITIC #             ; suffix, then the classes that may follow it; # ends a word
///     ம்:த்தை > CLITIC #        ; replacement:suffix: the stem ends in the replacement,
///                              ; which the suffix takes the place of
///     ு: > VOWELCLITIC         ; an empty suffix: only the replacement changes
///     (ி|ை)யை > CLITIC         ; after a stem ending in ி or in ை, which stays
///
/// An entry without ">" may end a word and nothing follows it. Class names are ASCII letters,
/// digits and underscores; at most 62 classes.
class Morphology {
  public:
    struct Entry {
        std::u16string replacement;
        std::u16string suffix;
        std::uint64_t next = 0; ///< bit 0: may end a word; bit c + 1: class c may follow
        std::uint32_t classIndex = 0;
        bool deadStart = false; ///< the suffix begins with consonant + virama
    };

    /// Parses a source; on failure returns nothing and says why in `error` (with the line).
    static std::optional<Morphology> parse(std::u16string_view text, std::string &error);

    /// The source in the form the dictionary folder stores: without comments, one entry a line,
    /// every suffix and replacement in the stored form of words.
    std::u16string compiled() const;

    bool empty() const { return entries_.empty(); }
    std::size_t entryCount() const { return entries_.size(); }
    const std::vector<std::u16string> &classNames() const { return classNames_; }

    /// Whether `word` is an inflected form of a word `known` accepts. Stems shorter than
    /// `minStemUnits` are not tried; at most `maxEndings` endings are taken off.
    template <typename Known>
    bool analyse(std::u16string_view word, Known &&known, std::size_t minStemUnits = 3,
                 int maxEndings = 4) const {
        if (entries_.empty() || word.size() <= minStemUnits)
            return false;
        return analyseFrom(word, 1, known, minStemUnits, maxEndings);
    }

    /// Every way `word` splits into a dictionary word and endings, for showing: each as the stem
    /// followed by the suffixes taken off ("stem + suffix + suffix").
    template <typename Known>
    void explain(std::u16string_view word, Known &&known, std::vector<std::u16string> &out,
                 std::size_t minStemUnits = 3) const {
        std::u16string trail;
        explainFrom(word, 1, known, minStemUnits, 4, trail, out);
    }

    /// Calls `f` with every stem that `word` may be an inflected form of, known or not (for
    /// correcting a misspelt stem under a well-formed ending), until `f` returns true.
    template <typename F>
    void eachStem(std::u16string_view word, F &&f, std::size_t minStemUnits = 3) const {
        if (!entries_.empty() && word.size() > minStemUnits)
            stemsFrom(word, 1, f, minStemUnits, 4);
    }

  private:
    static constexpr std::size_t maxStemUnits = 80;
    /// Calls `f` with each entry that may end `word` (its suffix does, and its classes may
    /// be followed by `need`), the stem it leaves and the bit of the entry's class, until `f`
    /// returns true.
    template <typename F>
    bool eachEnding(std::u16string_view word, std::uint64_t need, std::size_t minStemUnits,
                    F &&f) const {
        const auto tryRange = [&](std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to; ++i) {
                const Entry &e = entries_[i];
                if (!(e.next & need))
                    continue;
                const std::size_t b = e.suffix.size();
                if (b >= word.size() || word.substr(word.size() - b) != e.suffix ||
                    word.size() - b + e.replacement.size() < minStemUnits)
                    continue;
                // A suffix that begins with a dead consonant never follows another one (ட்ட்ட).
                if (e.deadStart && isVirama(word[word.size() - b - 1]))
                    continue;
                // The stem is made on the stack: checks must not allocate.
                const std::size_t kept = word.size() - b;
                const std::size_t n = kept + e.replacement.size();
                if (n > maxStemUnits)
                    continue;
                char16_t rest[maxStemUnits];
                std::copy(word.begin(), word.begin() + static_cast<std::ptrdiff_t>(kept), rest);
                std::copy(e.replacement.begin(), e.replacement.end(), rest + kept);
                if (f(e, std::u16string_view(rest, n), std::uint64_t(2) << e.classIndex))
                    return true;
            }
            return false;
        };
        const auto range = lastUnitRange(word.empty() ? char16_t(0) : word.back());
        return tryRange(range.first, range.second) || tryRange(0, emptyCount_);
    }
    template <typename Known>
    bool analyseFrom(std::u16string_view word, std::uint64_t need, Known &known,
                     std::size_t minStemUnits, int left) const {
        return eachEnding(word, need, minStemUnits,
                          [&](const Entry &, std::u16string_view rest, std::uint64_t bit) {
                              if ((rootNext_ & bit) && isStem(rest) && known(rest))
                                  return true;
                              return left > 1 && rest.size() >= minStemUnits &&
                                     analyseFrom(rest, bit, known, minStemUnits, left - 1);
                          });
    }
    template <typename Known>
    void explainFrom(std::u16string_view word, std::uint64_t need, Known &known,
                     std::size_t minStemUnits, int left, const std::u16string &trail,
                     std::vector<std::u16string> &out) const {
        eachEnding(word, need, minStemUnits,
                   [&](const Entry &e, std::u16string_view rest, std::uint64_t bit) {
                       const std::u16string t =
                           u" + " + (e.suffix.empty() ? u"-" + e.replacement : e.suffix) + trail;
                       if ((rootNext_ & bit) && isStem(rest) && known(rest))
                           out.push_back(std::u16string(rest) + t);
                       if (left > 1 && rest.size() >= minStemUnits)
                           explainFrom(rest, bit, known, minStemUnits, left - 1, t, out);
                       return false;
                   });
    }
    template <typename F>
    bool stemsFrom(std::u16string_view word, std::uint64_t need, F &f, std::size_t minStemUnits,
                   int left) const {
        return eachEnding(word, need, minStemUnits,
                          [&](const Entry &, std::u16string_view rest, std::uint64_t bit) {
                              if ((rootNext_ & bit) && isStem(rest) && f(rest))
                                  return true;
                              return left > 1 && rest.size() >= minStemUnits &&
                                     stemsFrom(rest, bit, f, minStemUnits, left - 1);
                          });
    }
    bool isStem(std::u16string_view rest) const {
        for (const std::u16string &e : notEndings_)
            if (rest.size() >= e.size() && rest.substr(rest.size() - e.size()) == e)
                return false;
        return true;
    }
    /// Indexes [first, second) of the entries whose suffix ends in `last`.
    std::pair<std::size_t, std::size_t> lastUnitRange(char16_t last) const;

    std::vector<std::u16string> classNames_;
    std::vector<Entry> entries_; // those with an empty suffix first, then by the suffix's end
    std::vector<char16_t> lastUnits_;
    std::size_t emptyCount_ = 0;
    std::uint64_t rootNext_ = 0;
    std::vector<std::u16string> notEndings_;
};

} // namespace tarvellite
