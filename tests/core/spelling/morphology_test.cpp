// The inflection engine on a small rule set, and the shipped dictionaries on inflected forms,
// equivalent spellings and numbers of real text.
#include "core/spelling/dictionary.h"
#include "core/spelling/morphology.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace tarvellite {
namespace {

// Tamil-like endings: the oblique ம் → த்த், case endings after it, a clitic after a case.
constexpr std::u16string_view rules = u"; a comment\n"
                                      u"[Stem]\n"
                                      u"Next=OBL CASEV\n"
                                      u"NotEnding=க்\n"
                                      u"[OBL]\n"
                                      u"ம்:த்த் > CASE\n"
                                      u"[CASE]\n"
                                      u"்:ை > CLITIC #\n"
                                      u"்:ில் > CLITIC #\n"
                                      u"[CASEV]\n"
                                      u"(ு|ி)க்கு > CLITIC #   ; after u or i\n"
                                      u"[CLITIC]\n"
                                      u"்:ும்\n"
                                      u"ு:ும்\n";

Morphology parsed(std::u16string_view text) {
    std::string why;
    std::optional<Morphology> m = Morphology::parse(text, why);
    EXPECT_TRUE(m.has_value()) << why;
    return m ? std::move(*m) : Morphology();
}

TEST(Morphology, EndingsChainAsTheirClassesAllow) {
    const Morphology m = parsed(rules);
    const std::set<std::u16string> words = {u"மரம்", u"கதவு", u"படிக்", u"கிளி"};
    const auto known = [&](std::u16string_view w) { return words.count(std::u16string(w)) > 0; };
    struct Case {
        std::u16string_view word;
        bool accepted;
    } cases[] = {
        {u"மரத்தை", true},       // oblique + accusative
        {u"மரத்தில்", true},      // oblique + locative
        {u"மரத்திலும்", true},    // + clitic
        {u"கதவுக்கு", true},     // dative after u
        {u"கதவுக்கும்", true},    // + clitic after u
        {u"கிளிக்கு", true},     // after i
        {u"மரம்ை", false},       // a case needs the oblique
        {u"மரத்த்", false},       // the oblique alone ends no word
        {u"மரத்திலும்ும்", false}, // a clitic is not followed by another
        {u"மரங்கில்", false},     // a slip inside the stem
        {u"படிக்கை", false},     // no stem ends in a sandhi letter
        {u"மரம்", false},        // the stem itself is the list's business
    };
    for (const Case &c : cases)
        EXPECT_EQ(m.analyse(c.word, known), c.accepted)
            << "case " << (&c - cases) << " (" << c.word.size() << " units)";
    std::vector<std::u16string> ways;
    m.explain(u"மரத்திலும்", known, ways);
    ASSERT_EQ(ways.size(), 1u);
    EXPECT_EQ(ways[0], u"மரம் + த்த் + ில் + ும்");
}

TEST(Morphology, CompiledFormReadsBackTheSame) {
    const Morphology m = parsed(rules);
    const Morphology again = parsed(m.compiled());
    EXPECT_EQ(again.compiled(), m.compiled());
    EXPECT_EQ(again.entryCount(), m.entryCount());
    EXPECT_EQ(m.entryCount(), 7u); // the alternation makes two entries
}

TEST(Morphology, BadSourcesSayWhereAndWhy) {
    struct Case {
        std::u16string_view text;
        std::string why;
    } cases[] = {
        {u"[Stem]\nNext=A\n[A]\nை > B\n", "line 4: unknown class B"},
        {u"[Stem]\nNext=X\n[A]\nை\n", "[Stem] names an unknown class X"},
        {u"[A]\nை\n", "no [Stem] section"},
        {u"ை\n", "line 1: an entry before the first class"},
        {u"[Stem]\nNext=A\n[A]\n:\n", "line 4: an entry changes nothing"},
        {u"[Stem]\nNext=A\n[A]\nை >\n", "line 4: nothing follows >"},
        {u"[Stem]\nNext=A\n[A]\n[A]\n", "line 4: the class A is named twice"},
        {u"[Stem]\nNext=A\n[A b]\n", "line 3: a class name"},
        {u"[Stem]\nNext=A\n[A]\n(ு|)க்கு\n", "line 4: an empty alternative"},
        {u"[Stem]\nNext=A\n[A\n", "line 3: a section name lacks its ]"},
    };
    for (const Case &c : cases) {
        std::string why;
        EXPECT_FALSE(Morphology::parse(c.text, why).has_value()) << c.why;
        EXPECT_NE(why.find(c.why), std::string::npos) << why << " / " << c.why;
    }
}

// The shipped dictionaries (built into the program folder).
class ShippedDictionaries : public ::testing::Test {
  protected:
    static CDictionary &load(const std::string &locale) {
        static std::map<std::string, std::unique_ptr<CDictionary>> loaded;
        std::unique_ptr<CDictionary> &d = loaded[locale];
        if (!d) {
            d = std::make_unique<CDictionary>();
            EXPECT_TRUE(
                d->Load(std::string(TARVELLITE_PROGRAM_DIR) + "/DictionaryFiles/" + locale + ".dic",
                        "", false));
        }
        return *d;
    }
};

TEST_F(ShippedDictionaries, InflectedFormsAndTheirNearMisses) {
    struct Case {
        const char *locale;
        std::u16string_view word;
        bool accepted;
    } cases[] = {
        // Tamil: cases, postpositions, clitics, adjectives, verb forms, sandhi.
        {"ta-IN", u"மரத்திலிருந்து", true},
        {"ta-IN", u"புத்தகங்களை", true},
        {"ta-IN", u"சமமான", true},
        {"ta-IN", u"பயன்படுத்தவும்", true},
        {"ta-IN", u"வேண்டுகிறீரா", true},
        {"ta-IN", u"அட்டவணையைத்", true},
        {"ta-IN", u"மரத்திலும்", true},
        {"ta-IN", u"மரத்திலுமம்", false},
        {"ta-IN", u"விட்ட்டை", false}, // a consonant written three times
        {"ta-IN", u"புத்தகங்கலை", false},
        {"ta-IN", u"வேண்டுகிறீரர", false},
        // Malayalam: cases on chillu, anusvara and glide stems; verb forms; clitics.
        {"ml-IN", u"മരത്തിൽ", true},
        {"ml-IN", u"കുട്ടിയുടെ", true},
        {"ml-IN", u"പൂർണ്ണമായ", true},
        {"ml-IN", u"മരത്തിൽൽ", false},
        {"ml-IN", u"കുട്ടിയുെട", false},
        // Telugu: plural, accusative, verb forms.
        {"te-IN", u"విలువలను", true},
        {"te-IN", u"లెక్కిస్తుంది", true},
        {"te-IN", u"గణించవలసిన", true},
        {"te-IN", u"మార్చుము", true},
        {"te-IN", u"విలువలనను", false},
        {"te-IN", u"గణించవలసన", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(load(c.locale).CheckWord(c.word), c.accepted)
            << c.locale << " case " << (&c - cases);
}

TEST_F(ShippedDictionaries, AMisspeltStemKeepsItsEndingInTheFirstSuggestion) {
    struct Case {
        const char *locale;
        std::u16string_view typed, meant;
    } cases[] = {
        {"ta-IN", u"பயன்பெடுத்தவும்", u"பயன்படுத்தவும்"},
        {"ta-IN", u"வேன்டுகிறீரா", u"வேண்டுகிறீரா"},
        {"ml-IN", u"കുട്ടിയുടേ", u"കുട്ടിയുടെ"},
        {"te-IN", u"గణిచవలసిన", u"గణించవలసిన"},
    };
    for (const Case &c : cases) {
        CDictionary &d = load(c.locale);
        ASSERT_TRUE(d.CheckWord(c.meant)) << c.locale << " case " << (&c - cases);
        std::vector<std::u16string> out;
        d.GetSuggestions(out, c.typed);
        ASSERT_FALSE(out.empty()) << c.locale << " case " << (&c - cases);
        EXPECT_EQ(out.front(), c.meant) << c.locale << " case " << (&c - cases);
    }
}

TEST_F(ShippedDictionaries, EquivalentSpellingsAndNumbers) {
    struct Case {
        const char *locale;
        std::u16string_view word;
        bool accepted;
    } cases[] = {
        // Anusvara and nasal + virama; nukta precomposed or not.
        {"hi-IN", u"स्वतन्त्रता", true},
        {"hi-IN", u"स्वतंत्रता", true},
        {"hi-IN", u"निग़ाह", true},
        {"hi-IN", u"ग\u093Cुलामी", true},
        {"hi-IN", u"\u095Aुलामी", true},
        {"hi-IN", u"स्वतन्त्रताा", false},
        // Digits of every script, and numbers with an ending.
        {"hi-IN", u"९८७", true},
        {"ta-IN", u"௧௯௪௭", true},
        {"kn-IN", u"೮ನೆಯ", true},
        {"en-US", u"1st", true},
        {"en-US", u"abc1", false},
        // Malayalam: Unicode 9 nta, old chillus, a final u + virama, a ZWNJ after the virama.
        {"ml-IN", u"തൻ്റെ", true},
        {"ml-IN", u"അവന്\u200Dറെ", true},
        {"ml-IN", u"പതിപ്പു്", true},
        {"ml-IN", u"പതിപ്പ്\u200C", true},
        {"ml-IN", u"പതിപ്പു്്", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(load(c.locale).CheckWord(c.word), c.accepted)
            << c.locale << " case " << (&c - cases);
}

TEST_F(ShippedDictionaries, LatinWordsInIndicTextGoToTheLatinDictionary) {
    CDictionary &ta = load("ta-IN");
    EXPECT_TRUE(ta.CheckWord(u"recieve")); // left alone without a Latin dictionary
    ta.setLatinDictionary(&load("en-US"));
    EXPECT_FALSE(ta.CheckWord(u"recieve"));
    EXPECT_TRUE(ta.CheckWord(u"receive"));
    EXPECT_TRUE(ta.CheckWord(u"ODBC")); // abbreviations are left alone
    EXPECT_TRUE(ta.CheckWord(u"மரத்தில்"));
    ta.setLatinDictionary(nullptr);
}

} // namespace
} // namespace tarvellite
