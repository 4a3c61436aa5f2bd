// Real words typed with the keystrokes their standard gives them (InScript, Wijesekara), with
// both editing settings: a standard layout types what its typist typed, whatever Enhanced
// editing and Auto Pulli say.

#include "standard_keys.h"

namespace tarvellite::testing {
namespace {

// Each case runs four times, Enhanced editing on and off crossed with Auto Pulli on and off, and
// must give the same text in every run; SCOPED_TRACE names the setting in any failure.
void expectStandardTyping(std::string_view code, std::string_view keyboard,
                          std::initializer_list<TypingCase> cases) {
    for (bool enhanced : {true, false}) {
        for (bool autoPulli : {true, false}) {
            SCOPED_TRACE(std::string(enhanced ? "Enhanced" : "Standard") + " editing, Auto Pulli " +
                         (autoPulli ? "on" : "off"));
            expectTyping(shippedTables(), code, keyboard, cases,
                         TypingOptions::withEngine(enhanced, autoPulli));
        }
    }
}

TEST(StandardInScript, Hindi) {
    // The first string holds the key characters typed on the InScript keyboard and the second the
    // text expected; d types the halant, so d twice leaves the halant followed by ZWNJ.
    expectStandardTyping("HI", "InScript",
                         {{"kR", "कई", "a vowel-letter key after a consonant types the letter"},
                          {"iS", "गए"},
                          {"lajR", "तोरई"},
                          {"y{]Rifjr", "बढ़ईगिरी"},
                          {"Eldcmeld ", "आत्मसात् ", "a typed halant stays at the end of the word"},
                          {"Fx'jbd/tDj", "इंटरव्यूअर", "अ after a sign stays"},
                          {"vcmdls", "नमस्ते"},
                          {"kdd", "क्\u200C", "d d is the explicit halant"}});
}

TEST(StandardInScript, Kannada) {
    expectStandardTyping("KN", "InScript", {{"KWiNg", "ಖಐಗಳು"}, {"kdlv", "ಕ್ತನ"}, {"kd ", "ಕ್ "}});
}

TEST(StandardInScript, Telugu) {
    expectStandardTyping("TE", "InScript", {{"lnZldlvfbdbnsog", "తలఎత్తనివ్వలేదు"}});
}

TEST(StandardInScript, Malayalam) {
    expectStandardTyping("ML", "InScript",
                         {{"nkd<dcfDcdc", "ലക്ഷ്മിഅമ്മ", "അ after a sign stays"},
                          {"h`nf", "പൊലി"},
                          {"kdD", "ക്അ", "a vowel letter after the virama stays"}});
}

TEST(StandardInScript, Tamil) {
    // On InScript Tamil no pulli is added, so kk types two bare consonants whatever Auto Pulli
    // says.
    expectStandardTyping("TA", "InScript",
                         {{"D'fldllg", "அடித்தது", "no automatic pulli on InScript"},
                          {"Dk;d;fbhdhg", "அகச்சிவப்பு"},
                          {"F'~lgkdkr'g", "இடஒதுக்கீடு", "ஒ after a consonant stays"},
                          {"kk", "கக"}});
}

// The typist presses f, the kombuva key, before the consonant it follows in Unicode; the engine
// must hold it and place it after that consonant or cluster, and a later part such as d or a joins
// it into a two-part sign.
TEST(StandardWijesekara, TypesTheKombuvaBeforeItsConsonant) {
    expectStandardTyping(
        "SI", "Wijesekara",
        {{"fmd,s", "පොලි", "kombuva, consonant, then the second part"},
         {"f.or", "ගෙදර"},
         {"fld<U", "කොළඹ"},
         {"fua", "මේ"},
         {"wdhqfndajka", "ආයුබෝවන්", "w d is ආ; f n d a is බෝ"},
         {"Y`S ,xld", "ශ්‍රී ලංකා"},
         {"jsoHd,h", "විද්‍යාලය"},
         {"fm`au", "ප්‍රේම", "the rakaransaya goes before the waiting kombuva"},
         {"flHd", "ක්‍යො", "so does the yansaya"},
         {"fl\\\\I", "ක්‍ෂෙ", "and a consonant joined with \\"},
         {"ffl", "කෛ", "f f is the kombu deka"},
         {"ft", "ඓ"},
         {"weh", "ඇය"},
         {"tal", "ඒක"},
         {"TakE", "ඕනෑ"},
         {"fmA", "පෞ"},
         {"yef^.k", "හැඟෙන", "a consonant on Ctrl takes the kombuva too"},
         {"lf", "කෙ", "a kombuva typed last waits on its own"},
         {"flfl", "කෙකෙ", "a new kombuva starts the next syllable"},
         {"fl t", "කෙ එ"},
         {"lDD", "කෲ"},
         {"lu~h", "කර්‍මය", "the repaya follows the consonant it stands on"},
         {"~u", "ර්‍ම"}});
}

// The kombuva waits only while the typist goes on typing where it stands.
TEST(StandardWijesekara, TheKombuvaWaitsAtTheCaret) {
    // Types f with the caret after an existing ම, then moves the caret to the start and types l:
    // the kombuva must have joined ම where it was typed, not waited for the ක typed elsewhere.
    const KeyboardTables &tables = shippedTables();
    const int language = languageIndexOf(tables, "SI");
    const int keyboard = keyboardIndexOf(tables, language, "Wijesekara");
    KeyboardTables copy = tables;
    InputContext context(copy);
    context.SelectLanguage(language);
    context.SelectKeyboard(keyboard);
    TranslationEngine engine(context);
    MemoryTarget target(u"ම");
    target.SetCaret(1);
    typeKeyStrokes(engine, target, TargetKind::TargetDocument, *parseKeyScript("f"));
    target.SetCaret(0);
    typeKeyStrokes(engine, target, TargetKind::TargetDocument, *parseKeyScript("l"));
    EXPECT_EQ(utf16ToUtf8(target.text()), "කමෙ");
}

// Every word of a small sample typed through the keys our own layout data gives it: the
// inverse the m17n comparison uses, checked here without m17n.
TEST(StandardLayouts, TypeWordsByTheirOwnKeys) {
    // Each word goes through StandardKeys::keysFor, which picks the cheapest keys (a Ctrl key
    // costs 3, a plain key 1, each unit past the first in one entry 1.5), is escaped by script,
    // typed back through the engine and compared with the word.
    const struct {
        const char *code, *keyboard;
        std::vector<const char *> words;
    } keyboards[] = {
        {"HI", "InScript", {"कई", "गए", "आत्मसात्", "इंटरव्यूअर", "हिन्दी", "क्षत्रिय"}},
        {"KN", "InScript", {"ಖಐಗಳು", "ಕನ್ನಡ", "ಬೆಂಗಳೂರು"}},
        {"TE", "InScript", {"తెలుగు", "తలఎత్తనివ్వలేదు"}},
        {"ML", "InScript", {"ലക്ഷ്മിഅമ്മ", "മലയാളം", "പൊലി"}},
        {"TA", "InScript", {"அடித்தது", "தமிழ்", "இடஒதுக்கீடு"}},
        {"SI",
         "Wijesekara",
         {"පොලි", "ප්‍රේම", "ආයුබෝවන්", "ක්‍යො", "කෛ", "හැඟෙන",
          "සෞඛ්‍ය"}},
    };
    const KeyboardTables &tables = shippedTables();
    for (const auto &kb : keyboards) {
        const StandardKeys inverse(tables, kb.code, kb.keyboard);
        // An unknown language code or keyboard name leaves the inverse invalid with an empty key
        // map, and the test stops here.
        ASSERT_TRUE(inverse.valid()) << kb.code << " " << kb.keyboard;
        const int language = languageIndexOf(tables, kb.code);
        const int keyboard = keyboardIndexOf(tables, language, kb.keyboard);
        for (const char *word : kb.words) {
            const auto keys = inverse.keysFor(utf8ToUtf16(word));
            // keysFor gives nullopt when some unit of the word has no key, which stops the test at
            // that word.
            ASSERT_TRUE(keys) << word;
            const std::string script = StandardKeys::script(*keys);
            EXPECT_EQ(typeKeys(tables, language, keyboard, script), word)
                << kb.code << " " << kb.keyboard << " keys \"" << script << "\"";
        }
    }
}

} // namespace
} // namespace tarvellite::testing
