// Words of the shipped word lists typed with each standard's keystrokes, through our engine and
// through m17n's implementation of the same standard (m17n-db), where m17n is installed.
//
// 600 words are drawn from each list (the same ones every run). Their keystrokes come from our
// own layout data (standard_keys.h). A word counts for the standard when m17n turns those keys
// into the word: our keys are then the standard's. Of those words we must give at least
// 99.5 %, and m17n must accept the keys of nearly every word, or our layout has strayed from
// the standard.

#include "core/app/file_io.h"
#include "core/app/unicode.h"
#include "standard_keys.h"

#include <cstdio>
#include <random>

#ifdef TARVELLITE_WITH_M17N
#include <m17n.h>
#endif

namespace tarvellite::testing {
namespace {

struct Standard {
    const char *code, *keyboard, *wordList, *m17nLanguage, *m17nName;
    /// Our Ctrl keys whose AltGr key in the standard is another one (the editor's shortcut
    /// keys have no Ctrl layer): our key, then the m17n key.
    std::vector<std::pair<char, std::string>> movedAltGr;
    /// Whether the keyboard must reach the 99.5 %.
    bool required = true;
};

const std::vector<Standard> &standards() {
    static const std::vector<Standard> list = {
        {"HI", "InScript", "hi-IN", "hi", "inscript2", {}},
        {"KN", "InScript", "kn-IN", "kn", "inscript2", {}},
        {"TE", "InScript", "te-IN", "te", "inscript2", {}},
        {"ML", "InScript", "ml-IN", "ml", "inscript2", {}},
        // m17n's InScript 2 for Tamil types a space after ோ; its InScript 1 gives the letters
        // of the word lists on the same keys.
        {"TA", "InScript", "ta-IN", "ta", "inscript", {}},
        {"SI",
         "Wijesekara",
         "si-LK",
         "si",
         "wijesekera",
         {{'k', "G-o"}, {'K', "G-v"}, {'[', "G-c"}, {'{', "G-c"}, {'h', "G-x"}, {'H', "G-x"}}},
        {"TA", "Tamil99", "ta-IN", "ta", "tamil99", {}, false},
    };
    return list;
}

std::vector<std::u16string> sampleWords(const std::string &locale, std::size_t count) {
    const std::string path = std::string(TARVELLITE_WORDLIST_DIR) + "/" + locale + ".txt";
    Result<Bytes> file = readWholeFile(path, 64 << 20);
    if (!file) {
        ADD_FAILURE() << "cannot read the word list " << path;
        return {};
    }
    std::vector<std::u16string> words;
    std::string line;
    for (std::uint8_t b : *file) {
        if (b == '\n') {
            if (!line.empty())
                words.push_back(utf8ToUtf16(line));
            line.clear();
        } else if (b != '\r') {
            line.push_back(static_cast<char>(b));
        }
    }
    std::mt19937 random(20261212);
    std::vector<std::u16string> sample;
    if (words.empty())
        return sample;
    std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
    for (std::size_t i = 0; i < count; ++i)
        sample.push_back(words[pick(random)]);
    return sample;
}

#ifdef TARVELLITE_WITH_M17N
// One m17n input method; every word is typed into a fresh input context.
class M17nTypist {
  public:
    M17nTypist(const char *language, const char *name) {
        M17N_INIT();
        im_ = minput_open_im(msymbol(language), msymbol(name), nullptr);
    }
    ~M17nTypist() {
        if (im_)
            minput_close_im(im_);
    }
    bool ready() const { return im_ != nullptr; }

    std::u16string type(const std::vector<std::string> &keys) {
        MInputContext *ic = minput_create_ic(im_, nullptr);
        MText *text = mtext();
        for (const std::string &name : keys) {
            const MSymbol key = msymbol(name.c_str());
            if (!minput_filter(ic, key, nullptr) && minput_lookup(ic, key, nullptr, text) < 0 &&
                name.size() == 1)
                mtext_cat_char(text, static_cast<unsigned char>(name[0]));
        }
        minput_filter(ic, Mnil, nullptr);
        minput_lookup(ic, Mnil, nullptr, text);
        std::u16string out;
        for (int i = 0; i < mtext_len(text); ++i) {
            const int c = mtext_ref_char(text, i);
            if (c >= 0 && c < 0x10000)
                out.push_back(static_cast<char16_t>(c));
        }
        m17n_object_unref(text);
        minput_destroy_ic(ic);
        return out;
    }

  private:
    MInputMethod *im_ = nullptr;
};
#endif

TEST(StandardLayouts, TypeTheWordListsAsM17nDoes) {
#ifndef TARVELLITE_WITH_M17N
    GTEST_SKIP() << "m17n is not installed (Debian packages m17n-db and libm17n-dev); the "
                    "standard layouts are compared with it where it is";
#else
    constexpr std::size_t wordsPerList = 600;
    const KeyboardTables &tables = shippedTables();
    std::printf("%-22s %6s %6s %6s %6s\n", "keyboard", "words", "keys", "m17n", "ours");
    for (const Standard &s : standards()) {
        SCOPED_TRACE(std::string(s.code) + " " + s.keyboard);
        M17nTypist m17n(s.m17nLanguage, s.m17nName);
        if (!m17n.ready())
            GTEST_SKIP() << "m17n has no input method " << s.m17nLanguage << "-" << s.m17nName;
        const StandardKeys inverse(tables, s.code, s.keyboard);
        ASSERT_TRUE(inverse.valid());
        const int language = languageIndexOf(tables, s.code);
        const int keyboard = keyboardIndexOf(tables, language, s.keyboard);
        int typeable = 0, theirs = 0, ours = 0, both = 0, shown = 0;
        for (const std::u16string &word : sampleWords(s.wordList, wordsPerList)) {
            const auto keys = inverse.keysFor(word);
            if (!keys)
                continue;
            ++typeable;
            std::vector<std::string> symbols;
            for (const StandardKey &k : *keys) {
                std::string name(1, k.ch);
                if (k.ctrl) {
                    name = "G-" + name;
                    for (const auto &[ourKey, theirKey] : s.movedAltGr)
                        if (ourKey == k.ch)
                            name = theirKey;
                }
                symbols.push_back(name);
            }
            // The space after the word ends it, as the typist would.
            symbols.emplace_back(" ");
            const std::u16string expected = word + u" ";
            const bool m17nGives = m17n.type(symbols) == expected;
            const std::string script = StandardKeys::script(*keys) + " ";
            const bool weGive =
                utf8ToUtf16(typeKeys(tables, language, keyboard, script)) == expected;
            theirs += m17nGives;
            ours += weGive;
            both += m17nGives && weGive;
            if (m17nGives && !weGive && shown++ < 10)
                std::printf("  %s typed as \"%s\" gives %s\n", utf16ToUtf8(word).c_str(),
                            script.c_str(), typeKeys(tables, language, keyboard, script).c_str());
        }
        std::printf("%-22s %6zu %6d %6d %6d (of m17n's: %d)\n",
                    (std::string(s.code) + " " + s.keyboard).c_str(), wordsPerList, typeable,
                    theirs, ours, both);
        // Nearly every word has keys, and m17n takes them for the word: our keys are the
        // standard's.
        EXPECT_GE(typeable, static_cast<int>(wordsPerList * 95 / 100));
        EXPECT_GE(theirs * 100, typeable * 90);
        if (s.required) {
            EXPECT_GE(both * 1000, theirs * 995)
                << both << " of the " << theirs << " words that m17n gives";
        }
    }
#endif
}

} // namespace
} // namespace tarvellite::testing
