// Typing tests of the shipped Tamil, Malayalam and Sinhala layouts: common words on each
// keyboard, the composition rules each language relies on, the Ctrl layer, and the standard
// tables against the system's keyboard descriptions (xkb-data, m17n-db) where they are installed.

#include "core/app/file_io.h"
#include "typing_fixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <string>

namespace tarvellite::testing {
namespace {

// Starts from default TypingOptions and changes only engine.autoPulli, so a test can run the same
// keyboard with the automatic pulli off while every other option keeps its default.
TypingOptions withAutoPulli(bool on) {
    TypingOptions o;
    o.engine.autoPulli = on;
    return o;
}

// ---------------------------------------------------------------------------------------------
// Tamil

TEST(TamilTamil99, TypesCommonWords) {
    // Each case gives the keys, the expected text and an optional note shown on failure. The two
    // ஸ்ரீ cases differ: "Qfmw" builds ஸ்ரீ letter by letter, while the single key Y types the
    // whole ஶ்ரீ cluster. In "Tq" the T key gives the க்ஷ conjunct and q adds the ā sign to it.
    expectTyping(shippedTables(), "TA", "Tamil99",
                 {{"lks/f", "தமிழ்"},
                  {"akkq", "அம்மா", "a repeated consonant gets its pulli"},
                  {"akfkq", "அம்மா", "a typed pulli is not doubled"},
                  {"vphhkf", "வணக்கம்"},
                  {"avif", "அவன்"},
                  {"jokf", "படம்"},
                  {"jyys", "பள்ளி"},
                  {";ifus", "நன்றி", "ன்ற needs its pulli typed"},
                  {"[giir", "சென்னை"},
                  {"dnhkf", "உலகம்"},
                  {"q[sms'mf", "ஆசிரியர்"},
                  {"s;fls'q", "இந்தியா"},
                  {"gFhd", "எஃகு", "Shift+F is the aytham"},
                  {"hr", "கை"},
                  {"hc", "கொ"},
                  {"hx", "கோ"},
                  {"hz", "கௌ"},
                  {"Qfmw", "ஸ்ரீ"},
                  {"Y", "ஶ்ரீ"},
                  {"Tq", "க்ஷா"},
                  {"avif ", "அவன் ", "the pulli stays at the end of a word"}});
}

// The cases trace the composition state. h alone is க and f adds the pulli. A vowel key after a
// bare consonant or after the pulli yields the same sign, so "hq" and "hfq" both give கா. The
// pulli is replaced, not kept beside the sign.
TEST(TamilTamil99, ComposesVowelsAndPulli) {
    expectTyping(shippedTables(), "TA", "Tamil99",
                 {{"q", "ஆ", "a vowel on its own"},
                  {"hq", "கா", "a vowel after a consonant becomes its sign"},
                  {"ha", "க", "அ after a consonant leaves nothing behind"},
                  {"hak", "கம"},
                  {"hf", "க்"},
                  {"hfq", "கா", "a vowel after the pulli replaces it with its sign"},
                  {"hf\\b", "க", "Backspace takes the pulli only"},
                  {"jhh", "பக்க"},
                  {"jhhq", "பக்கா"},
                  {"hh", "க்க", "at the start of a word the first consonant takes the pulli"},
                  {"jh hh", "பக க்க"}});
    // Without Auto Pulli a repeated consonant stays as typed.
    expectTyping(shippedTables(), "TA", "Tamil99", {{"jhh", "பகக"}, {"akkq", "அமமா"}},
                 withAutoPulli(false));
}

// The automatic pulli of the Tamil99 standard, with its own examples: soft-hard pairs, the
// delinker அ, and no automatic pulli right after an automatic one.
TEST(TamilTamil99, StandardAutoPulliExamples) {
    // Worked trace of "hhhh": the first h types க. The second repeats it, so the first gets a
    // pulli (க்க). The third follows an automatic pulli, so it gets none (க்கக). The fourth
    // repeats a consonant that has no automatic pulli before it, so the pulli comes back (க்கக்க).
    expectTyping(shippedTables(), "TA", "Tamil99",
                 {{"bh", "ங்க"},
                  {"][", "ஞ்ச"},
                  {"po", "ண்ட"},
                  {";l", "ந்த"},
                  {"kj", "ம்ப"},
                  {"iu", "ன்ற"},
                  {"hh", "க்க"},
                  {"hhh", "க்கக", "no automatic pulli right after an automatic pulli"},
                  {"hhhh", "க்கக்க"},
                  {";ll", "ந்தத"},
                  {";al", "நத", "அ confirms the consonant: no pulli on the next"},
                  {"hah", "கக"},
                  {"jhah", "பகக"},
                  {"has", "கஇ", "after the delinker a vowel stays a letter"},
                  {"haq", "கஆ"},
                  {"l;", "தந", "a hard-soft order is no pair"},
                  {"lp", "தண", "nor is a soft consonant after another hard one"},
                  {";sl", "நித", "a vowel sign between them breaks the pair"},
                  {";fl", "ந்த", "a typed pulli is not doubled"},
                  {"j;ld", "பந்து"},
                  {"lbhkf", "தங்கம்"},
                  {"k][yf", "மஞ்சள்"},
                  {";ius", "நன்றி"},
                  {"hpod", "கண்டு"},
                  {"ajjq", "அப்பா"},
                  {"khhyf", "மக்கள்"},
                  {"jqood", "பாட்டு"},
                  {"'f;l", "ய்ந்த", "a pulli pair after a typed pulli"},
                  {"jqmfhh", "பார்க்க"}});
    // The pairs belong to Auto Pulli, the delinker to the layout.
    expectTyping(shippedTables(), "TA", "Tamil99", {{";l", "நத"}, {"hh", "கக"}, {"has", "கஇ"}},
                 withAutoPulli(false));
    // The typewriter layout keeps its own rule: at the start of a word the second consonant
    // takes the pulli, and it knows no pairs.
    expectTyping(shippedTables(), "TA", "Typewriter",
                 {{"ff", "கக்"}, {"ej", "நத"}, {"gff", "பக்க"}, {"gfff", "பக்க்க"}});
}

// The delinker and the automatic pulli hold only while the typist goes on typing where the last
// keystroke left the caret.
TEST(TamilTamil99, ComposingStopsWhenTheCaretMoves) {
    // The engine is built by hand rather than through expectTyping, because this test must move
    // the caret and swap targets between keystrokes.
    KeyboardTables tables = shippedTables();
    const int language = testing::languageIndexOf(tables, "TA");
    InputContext context(tables);
    context.SelectLanguage(language);
    // The keyboard index is looked up within the language, so the language index is computed first
    // and reused here.
    context.SelectKeyboard(testing::keyboardIndexOf(tables, language, "Tamil99"));
    TranslationEngine engine(context);
    MemoryTarget target;
    engine.setTarget(TargetKind::TargetDocument, &target);
    // Sends each ASCII character as a character key message to the document target. The unsigned
    // char cast keeps a byte above 127 from turning into a negative int.
    auto type = [&](char ch) {
        engine.TranslateKeyMessage(KeyMessage::character(static_cast<unsigned char>(ch)),
                                   TargetKind::TargetDocument);
    };
    type('h');
    type('h');
    // Two h keys give க்க through the automatic pulli, as in the standard examples.
    EXPECT_EQ(target.text(), u"க்க");
    // Collapsing the selection at offset 0 moves the caret away from where the last keystroke left
    // it.
    target.setSelection(0, 0);
    type('l'); // typed elsewhere: the automatic pulli no longer counts
    // After l inserts த at 0, the text is த க ் க, four UTF-16 units, so offset 4 is the end
    // again.
    target.setSelection(4, 4);
    // Typed at the end after the move, h treats the earlier automatic pulli as no longer in play.
    // It repeats the final க with a pulli, which gives தக்க்க rather than the "no pulli after a
    // pulli" result.
    type('h');
    EXPECT_EQ(target.text(), u"தக்க்க");
    // The delinker is typed at the end of the first target, so it is pending there when the target
    // changes.
    type('a');
    MemoryTarget other(u"க");
    engine.setTarget(TargetKind::TargetDocument, &other);
    // "hah" gives கக, so if the delinker carried over, this h would get no pulli. The expected க்க
    // shows the state was dropped with the target switch.
    type('h'); // another field: the delinker was typed in the first one
    EXPECT_EQ(other.text(), u"க்க");
}

TEST(TamilTypewriter, TypesCommonWords) {
    // Typewriter keys follow key positions, not sounds. ; is the pulli, and vowel-sign keys come
    // after the consonant. The cases "fm" and "f;h" show அ and a sign both replacing a pending
    // pulli, as on Tamil99.
    expectTyping(shippedTables(), "TA", "Typewriter",
                 {{"jkpH;", "தமிழ்"},
                  {"mk;kh", "அம்மா"},
                  {"mkkh", "அம்மா", "a repeated consonant gets its pulli"},
                  {"tzffk;", "வணக்கம்"},
                  {"ehd;", "நான்"},
                  {"gbz;", "பெண்", "the sign is typed after its consonant"},
                  {"g{", "பூ"},
                  {",j[", "இது"},
                  {"Mw[", "ஆறு"},
                  {"fi", "கை"},
                  {"fo", "கொ"},
                  {"fO", "கோ"},
                  {"fN", "கௌ"},
                  {"fm", "க", "அ after a consonant leaves nothing behind"},
                  {"f;h", "கா", "a sign after the pulli replaces it"},
                  {"fM", "கா"},
                  {"'q", "ஙஞ"},
                  {"jkpH;.", "தமிழ்,", "the . key is the comma"},
                  {"$", "௹"}});
}

TEST(TamilInScript, TypesCommonWords) {
    // InScript types every pulli explicitly, so "bCkkcd" leaves two bare க. The digit keys give
    // Tamil digits, > gives the danda, and - and = stay ASCII.
    expectTyping(shippedTables(), "TA", "InScript",
                 {{"lcfBd", "தமிழ்"},
                  {"bCkdkcd", "வணக்கம்"},
                  {"bCkkcd", "வணககம்", "InScript has no automatic pulli"},
                  {"D'fldllg", "அடித்தது", "the pulli is typed where it stands"},
                  {"Dcdce", "அம்மா"},
                  {"Fvdlf/e", "இந்தியா"},
                  {"Wvdlg", "ஐந்து"},
                  {"mdjr", "ஸ்ரீ"},
                  {"kw", "கை"},
                  {"k`", "கொ"},
                  {"ka", "கோ"},
                  {"kq", "கௌ"},
                  {"kD", "கஅ", "a vowel-letter key types the letter after a consonant"},
                  {"ke", "கா"},
                  {"kdE", "க்ஆ", "the letter does not replace the pulli"},
                  {"&e", "க்ஷா"},
                  {"_", "ஃ"},
                  {"ve>", "நா।"},
                  {"1947", "௧௯௪௭"},
                  {"-=", "-="}});
}

TEST(TamilPhonetic, TypesCommonWords) {
    // Case marks different letters: n is ன, N is ண, w is ந, and R is ற. Doubled consonants need no
    // extra key beyond typing them twice, as in "vaNakkam" and "paththu".
    expectTyping(shippedTables(), "TA", "Phonetic",
                 {{"thamizh", "தமிழ்"},
                  {"vaNakkam", "வணக்கம்"},
                  {"ammaa", "அம்மா"},
                  {"avan ", "அவன் ", "the pulli stays at the end of a word"},
                  {"wanRi", "நன்றி"},
                  {"enRu", "என்று"},
                  {"pazham", "பழம்"},
                  {"paLLi", "பள்ளி"},
                  {"chennai", "சென்னை"},
                  {"paththu", "பத்து"},
                  {"shaNmukam", "ஷண்முகம்"},
                  {"thaGkam", "தங்கம்"},
                  {"Jaanam", "ஞானம்"},
                  {"waaL", "நாள்"},
                  {"Hari", "ஹரி"},
                  {"fan", "ஃபன்"},
                  {"Adu", "ஆடு"},
                  {"auvai", "ஔவை"},
                  {"aiyar", "ஐயர்"},
                  {"uur", "ஊர்"},
                  {"xaththiriyan", "க்ஷத்திரியன்"},
                  {"kadal", "கடல்"},
                  {"idhu", "இது"},
                  {"eqku", "எஃகு"}});
}

TEST(TamilPhonetic, VowelsAndRules) {
    // A consonant key types the letter with its pulli. a removes the pulli, and any other vowel
    // replaces it with a sign; a following u or i lengthens or combines a sign. An h after k, c,
    // t, s, z or d folds into the letter, while after any other consonant it appends ஹ்.
    expectTyping(shippedTables(), "TA", "Phonetic",
                 {{"k", "க்"},
                  {"ka", "க", "a removes the pulli"},
                  {"kaa", "கா"},
                  {"kA", "கா"},
                  {"ki", "கி"},
                  {"kI", "கீ"},
                  {"kai", "கை", "i after the inherent a is the ai sign"},
                  {"kY", "கை"},
                  {"ai", "ஐ"},
                  {"ku", "கு"},
                  {"kuu", "கூ", "u then u lengthens the sign"},
                  {"kU", "கூ"},
                  {"ke", "கெ"},
                  {"kE", "கே"},
                  {"ko", "கொ"},
                  {"kO", "கோ"},
                  {"kou", "கௌ"},
                  {"au", "ஔ"},
                  {"ou", "ஔ"},
                  {"uu", "ஊ"},
                  {"kh", "க்", "kh gh ch ph bh zh jh are the letter itself"},
                  {"ch", "ச்"},
                  {"th", "த்"},
                  {"dh", "த்"},
                  {"thh", "த்"},
                  {"sh", "ஷ்"},
                  {"zh", "ழ்"},
                  {"nh", "ன்ஹ்", "after any other consonant h adds ஹ்"},
                  {"ha", "ஹ", "a lone h is a consonant key"},
                  {"H", "ஹ்"},
                  {"R", "ற்"},
                  {"M", "ம்"},
                  {"kk", "க்க்", "no automatic pulli on the phonetic keyboard"},
                  {"kam\\b", "கம", "Backspace takes the pulli only"}});
}

// Known gap, kept so that it shows when the engine changes: "aa" at the start of a word is two
// அ (type A), since "a" only looks back for a consonant.
TEST(TamilPhonetic, DISABLED_WordInitialAa) {
    // The DISABLED_ prefix makes GoogleTest skip this test unless it runs with
    // --gtest_also_run_disabled_tests, so the case stays compiled and visible without failing the
    // suite.
    expectTyping(shippedTables(), "TA", "Phonetic", {{"aadu", "ஆடு"}});
}

// ---------------------------------------------------------------------------------------------
// Malayalam

TEST(MalayalamInScript, TypesCommonWords) {
    // Malayalam InScript applies no virama rules, so every virama is a key. The & key types the
    // whole ക്ഷ conjunct and appends it after ക without joining. ] and | are not mapped and pass
    // through as ASCII.
    expectTyping(shippedTables(), "ML", "InScript",
                 {{"cn/eNx", "മലയാളം"},
                  {"ksjNx", "കേരളം"},
                  {"Dcdc", "അമ്മ"},
                  {"Dcc", "അമമ", "no virama rules: a repeated consonant stays"},
                  {"DbV", "അവൻ", "Shift+V is the chillu n"},
                  {"he>", "പാൽ"},
                  {"htkdk*", "പൂക്കൾ"},
                  {"}eV", "ഞാൻ"},
                  {"ZvdJz", "എന്റെ"},
                  {"vvdof", "നന്ദി"},
                  {"kg'd'f", "കുട്ടി"},
                  {"br'd", "വീട്", "the virama stays at the end of a word"},
                  {"k=", "കൃ"},
                  {"k`", "കൊ"},
                  {"kq", "കൗ", "q is the au length mark, as in InScript 2"},
                  {"k^q", "കൌ", "Ctrl+Q the au sign (AltGr+Q in the standard)"},
                  {"kD", "കഅ", "a vowel-letter key types the letter after a consonant"},
                  {"kes", "കാേ", "a second sign does not replace the first"},
                  {"]|", "]|"},
                  {"k&", "കക്ഷ"},
                  {"2024", "൨൦൨൪"}});
}

TEST(MalayalamPhonetic, TypesCommonWords) {
    // A trailing M after n, l, L, r or N turns the consonant into its chillu, while M after a
    // vowel is the anusvara (maraM gives മരം). nR gives the ന്റ cluster rather than two separate
    // letters.
    expectTyping(shippedTables(), "ML", "Phonetic",
                 {{"malayaaLaM", "മലയാളം"}, {"kEraLaM", "കേരളം"},
                  {"amma", "അമ്മ"},          {"avanM", "അവൻ", "M after n makes the chillu"},
                  {"paalM", "പാൽ"},         {"avaLM", "അവൾ"},
                  {"avarM", "അവർ"},         {"kaNM", "കൺ"},
                  {"JaanM", "ഞാൻ"},         {"enRe", "എന്റെ", "nR is ന്റ"},
                  {"kRshNanM", "കൃഷ്ണൻ"},     {"nandi", "നന്ദി"},
                  {"kuTTi", "കുട്ടി"},        {"patti", "പട്ടി"},
                  {"vIT", "വീട്"},           {"pUkkaLM", "പൂക്കൾ"},
                  {"kathha", "കഥ"},         {"snEHaM", "സ്നേഹം"},
                  {"maraM", "മരം"},         {"GGaLM", "ങ്ങൾ"},
                  {"kaappi", "കാപ്പി"},      {"Hari", "ഹരി"},
                  {"kaaRR", "കാറ്റ്"},        {"bhaarathaM", "ഭാരതം"},
                  {"vaLLaM", "വള്ളം"}});
}

TEST(MalayalamPhonetic, VowelsAndRules) {
    // Like Tamil phonetic, a consonant comes with its virama until a vowel follows. Here h makes
    // the aspirate (kh ഖ്, thh ഥ്) rather than folding back into the plain letter. M after k gives
    // the chillu ൿ, after m the anusvara. K types doubled ക്ക്, and x types the ക്ഷ് cluster.
    expectTyping(shippedTables(), "ML", "Phonetic",
                 {{"k", "ക്"},
                  {"ka", "ക"},
                  {"kaa", "കാ"},
                  {"ki", "കി"},
                  {"kI", "കീ"},
                  {"kai", "കൈ"},
                  {"ku", "കു"},
                  {"kuu", "കൂ"},
                  {"kE", "കേ"},
                  {"ko", "കൊ"},
                  {"kou", "കൌ"},
                  {"au", "ഔ"},
                  {"kR", "കൃ", "R after a consonant is the vocalic r sign"},
                  {"R", "റ്"},
                  {"RR", "റ്റ്"},
                  {"kh", "ഖ്"},
                  {"gh", "ഘ്"},
                  {"ch", "ച്"},
                  {"Ch", "ഛ്"},
                  {"jh", "ഝ്"},
                  {"th", "ത്"},
                  {"thh", "ഥ്"},
                  {"Dh", "ഢ്"},
                  {"dh", "ധ്"},
                  {"ph", "ഫ്"},
                  {"bh", "ഭ്"},
                  {"sh", "ഷ്"},
                  {"zh", "ഴ്"},
                  {"nh", "ന്ഹ്"},
                  {"kM", "ൿ"},
                  {"mM", "ം"},
                  {"kaM", "കം"},
                  {"M", "ം"},
                  {"K", "ക്ക്"},
                  {"x", "ക്ഷ്"}});
}

// ---------------------------------------------------------------------------------------------
// Sinhala

TEST(SinhalaUnicodeOrder, TypesCommonWords) {
    // Keys are typed in the order the code points are stored, so the kombuva and repaya keys
    // follow the rules noted in the cases. ^ marks Ctrl: Ctrl keys add more signs and the
    // prenasalised letters, e.g. ^k gives ඳ in "i^k". The last case maps ] } ' " z Z to ; : . , '
    // " in that order.
    expectTyping(shippedTables(), "SI", "Unicode order",
                 {{",xld", "ලංකා"},
                  {"wuaud", "අම්මා"},
                  {"Y`S ,xld", "ශ්‍රී ලංකා", "` is the rakaransaya"},
                  {"isxy,", "සිංහල"},
                  {"lT<U", "කොළඹ", "Shift+T after a consonant is the sign ො"},
                  {"mT;", "පොත"},
                  {".for", "ගෙදර", "the kombuva is typed after its consonant"},
                  {"lEu", "කෑම"},
                  {"jsoHd,h", "විද්‍යාලය", "Shift+H is the yansaya"},
                  {"m`Yakh", "ප්‍රශ්නය"},
                  {"l~uh", "කර්‍මය", "the repaya goes before its consonant"},
                  {"u^g", "මේ"},
                  {"^dhqn^Gjka", "ආයුබෝවන්"},
                  {"^eh", "ඇය"},
                  {"i^k", "සඳ"},
                  {".^.", "ගඟ"},
                  {"l^f", "කෛ"},
                  {"lfa", "ක්", "the al-lakuna after the kombuva replaces it"},
                  {"l\\\\j", "ක්‍ව", "the joiner"},
                  {"]}'\"zZ", ";:.,'\""}});
}

TEST(SinhalaPhonetic, TypesCommonWords) {
    // Lowercase and uppercase pick short and long vowels (a and A, o and O). An R directly after r
    // or y adds the joiner form instead of a letter. dhh after a vowel gives the prenasalised ඳ,
    // as "sadhha" shows.
    expectTyping(
        shippedTables(), "SI", "Phonetic",
        {{"ammA", "අම්මා"},
         {"laMkA", "ලංකා"},
         {"siMHala", "සිංහල"},
         {"koHoma", "කොහොම"},
         {"gedhara", "ගෙදර"},
         {"mE", "මේ"},
         {"potha", "පොත"},
         {"AyubOvan", "ආයුබෝවන්"},
         {"shrRI laMkA", "ශ්‍රී ලංකා", "R after r joins it (rakaransaya)"},
         {"prRashnaya", "ප්‍රශ්නය"},
         {"vidhyRAlaya", "විද්‍යාලය", "R after y joins it (yansaya)"},
         {"kRSi", "කෘෂි", "R after another consonant is the vocalic r sign"},
         {"ka^fma", "කර්‍ම", "Ctrl+F is the repaya"},
         {"sadhha", "සඳ"},
         {"gaGa", "ගඟ"},
         {"xya", "ඇය"},
         {"kxmathi", "කැමති"},
         {"maHaththayA", "මහත්තයා"},
         {"bas ", "බස් ", "the al-lakuna stays at the end of a word"}});
}

TEST(SinhalaPhonetic, VowelsAndRules) {
    // An R after a consonant other than r or y is the vocalic r sign, and a second R lengthens it
    // (kRR gives ෲ). After r or y it leaves the virama and a joiner before the letter, as "krR"
    // and "kyR" show. Case separates letters such as th/Th and sh/Sh.
    expectTyping(shippedTables(), "SI", "Phonetic",
                 {{"k", "ක්"},
                  {"ka", "ක"},
                  {"kaa", "කා"},
                  {"kx", "කැ", "x after a consonant is the sign ැ"},
                  {"kax", "කැ"},
                  {"kX", "කෑ"},
                  {"x", "ඇ"},
                  {"ki", "කි"},
                  {"kai", "කෛ"},
                  {"ku", "කු"},
                  {"kuu", "කූ"},
                  {"ke", "කෙ"},
                  {"kE", "කේ"},
                  {"ko", "කො"},
                  {"kO", "කෝ"},
                  {"kou", "කෞ"},
                  {"au", "ඖ"},
                  {"R", "ඍ"},
                  {"kRR", "කෲ"},
                  {"kh", "ඛ්"},
                  {"gh", "ඝ්"},
                  {"Gh", "ඞ්"},
                  {"Jh", "ඥ්"},
                  {"th", "ත්"},
                  {"Th", "ථ්"},
                  {"dh", "ද්"},
                  {"Dh", "ධ්"},
                  {"Dhh", "ඬ්"},
                  {"sh", "ශ්"},
                  {"Sh", "ෂ්"},
                  {"nh", "න්හ්"},
                  {"kaM", "කං"},
                  {"kaQ", "කඃ"},
                  {"krR", "ක්‍ර්"},
                  {"kyR", "ක්‍ය්"}});
}

// ---------------------------------------------------------------------------------------------
// The Ctrl layer: joiners and a few rare signs, and the editor's shortcuts pass.

TEST(TamilMalayalamSinhalaCtrlLayer, TypesJoinersAndSignsAndLeavesShortcuts) {
    // Per keyboard: the keys that type ka with its halant, that halant, the expected output of
    // Ctrl+F and Ctrl+H, and whether Ctrl+4 types the rupee sign.
    const struct {
        const char *code, *keyboard, *kaKeys, *halant, *ctrlF, *ctrlH;
        bool rupee;
    } keyboards[] = {
        {"TA", "Tamil99", "hf", "க்", "ஃ", "ஸ்ரீ", true},
        {"TA", "Typewriter", "f;", "க்", "ஃ", "ஸ்ரீ", true},
        {"TA", "InScript", "kd", "க்", "ஃ", "ஸ்ரீ", true},
        {"TA", "Phonetic", "k", "க்", "ஃ", "ஸ்ரீ", true},
        {"ML", "InScript", "kd", "ക്", "ൗ", "ഃ", true},
        {"ML", "Phonetic", "k", "ക്", "ൗ", "ഃ", true},
        {"SI", "Wijesekara", "la", "ක්", "", "ඃ", false},
        {"SI", "Unicode order", "la", "ක්", "ඓ", "ඃ", false},
        {"SI", "Phonetic", "k", "ක්", "ර්\u200D", "ඃ", false},
    };
    const KeyboardTables &tables = shippedTables();
    for (const auto &kb : keyboards) {
        // The same cases run for all nine keyboards, so the trace adds language and keyboard to
        // any failure from this iteration.
        SCOPED_TRACE(std::string(kb.code) + " " + kb.keyboard);
        // Held as std::string so the joiners can be appended. The c_str() pointers of those
        // temporaries stay valid until the end of the full expression, which covers the
        // expectTyping call.
        const std::string halant = kb.halant;
        // Ctrl+1 appends ZWJ after the halant and Ctrl+2 appends ZWNJ. Ctrl+Shift+1 and
        // Ctrl+Shift+2 give the same pair. The last case expects the thirteen shortcut keys to
        // type no text at all.
        expectTyping(tables, kb.code, kb.keyboard,
                     {{(std::string(kb.kaKeys) + "^1").c_str(), (halant + "\u200D").c_str()},
                      {(std::string(kb.kaKeys) + "^2").c_str(), (halant + "\u200C").c_str()},
                      {"^!^@", "\u200D\u200C", "Ctrl+Shift types as Ctrl"},
                      {"^4", kb.rupee ? "₹" : ""},
                      {"^f", kb.ctrlF},
                      {"^h", kb.ctrlH},
                      {"^s^a^c^v^x^z^y^o^n^p^b^i^u", ""}});

        // The shortcuts reach the program.
        const int language = languageIndexOf(tables, kb.code);
        // A fresh context and engine for each keyboard, over its own copy of the tables, so
        // nothing from the expectTyping run above carries into the shortcut check.
        KeyboardTables copy = tables;
        InputContext context(copy);
        context.SelectLanguage(language);
        context.SelectKeyboard(keyboardIndexOf(tables, language, kb.keyboard));
        TranslationEngine engine(context);
        MemoryTarget target;
        // The report lists the Ctrl keys the engine let through. The expected string holds all
        // thirteen letters in typed order, so a layout that consumed any of them would drop that
        // letter from the report. The parsed script is dereferenced without a check.
        const TypingReport report = typeKeyStrokes(engine, target, TargetKind::TargetDocument,
                                                   *parseKeyScript("^s^a^c^v^x^z^y^o^n^p^b^i^u"));
        EXPECT_EQ(report.passedShortcuts, "sacvxzyonpbiu");
    }
}

// ---------------------------------------------------------------------------------------------
// The standard tables against the system's keyboard descriptions, where installed.

// The single-key entries of the m17n input methods ("q" ?ஆ, "l" "ක") whose text is in the
// script's block; their sequences and conditional keys are the engine's composition rules.
TEST(TamilSinhalaTypewriters, AgreeWithM17nDb) {
    // Per input method: the m17n file, the layout it is compared with, the Unicode block of its
    // script and a minimum count of compared keys. The minimum makes a file that yields few
    // matches fail instead of passing with nothing checked.
    const struct {
        const char *file, *code, *keyboard;
        char16_t first, last;
        int minimum;
    } methods[] = {{"/usr/share/m17n/ta-tamil99.mim", "TA", "Tamil99", 0x0B80, 0x0BFF, 40},
                   {"/usr/share/m17n/si-wijesekera.mim", "SI", "Wijesekara", 0x0D80, 0x0DFF, 45}};
    const KeyboardTables &tables = shippedTables();
    for (const auto &m : methods) {
        // Reads at most 1 << 22 bytes, 4 MiB. GTEST_SKIP returns from the test, so when the first
        // file is missing the second is not checked either.
        Result<Bytes> file = readWholeFile(m.file, 1 << 22);
        if (!file)
            GTEST_SKIP() << "m17n-db is not installed";
        const std::string text(file->begin(), file->end());
        const KBDDATA &keys = keyboardData(tables, m.code, m.keyboard);
        // Group 1 is one printable ASCII key, optionally escaped with a backslash. Group 2 is a
        // ?-character output and group 3 a quoted-string output. Entries with longer key sequences
        // do not match.
        const std::regex entry(R"re(\(\s*"(\\?[!-~])"\s+(?:\?([^\s)]+)|"([^"]+)")\s*\))re");
        int compared = 0;
        std::set<char> seen;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), entry);
             it != std::sregex_iterator(); ++it) {
            std::string key = (*it)[1];
            // The last character drops an escaping backslash, so an escaped quote key compares as
            // the quote itself.
            const char ch = key.back();
            const std::u16string theirs =
                utf8ToUtf16((*it)[2].matched ? (*it)[2].str() : (*it)[3].str());
            // An output counts only if it is non-empty and every unit lies in the block or is ZWJ.
            // Entries that type ASCII or another script are skipped.
            bool inScript = !theirs.empty();
            for (char16_t u : theirs)
                inScript = inScript && ((u >= m.first && u <= m.last) || u == 0x200D);
            // Only the first matching entry per key is compared, and later entries for a key
            // already seen are ignored.
            if (!inScript || !seen.insert(ch).second)
                continue;
            const int k = charToKeyTable(static_cast<unsigned char>(ch));
            // If the character is the key's unshifted character, the normal layer is checked; any
            // other character is taken as that key's shifted one.
            const int layer = keyUnshiftedChar(k) == ch ? LayerNormal : LayerShift;
            // Both sides are converted to UTF-8 so a failure prints readable text along with the
            // language, keyboard and key.
            EXPECT_EQ(utf16ToUtf8(unitsOf(keys, layer, k)), utf16ToUtf8(theirs))
                << m.code << " " << m.keyboard << " key " << ch;
            ++compared;
        }
        // Runs even after a mismatch, so a file that parses to fewer than 40 Tamil or 45 Sinhala
        // entries is reported separately.
        EXPECT_GE(compared, m.minimum) << m.file;
    }
}

} // namespace
} // namespace tarvellite::testing
