// Composition rules of the translation engine, on small layouts written for the tests.

#include "core/input/translation_engine.h"
#include "layout_source.h"
#include "typing_fixture.h"

#include <gtest/gtest.h>

namespace tarvellite {
namespace {

using testing::TypingCase;
using testing::TypingOptions;

// A Latin layout first, since language 0 never gets the composition rules.
constexpr std::string_view latinSource = R"(
language "Latin"
code EN
keyboard "Plain" typewriter
k k K
)";

// Tamil letters with the word-end virama rule (mode 1), a typewriter and a phonetic keyboard.
constexpr std::string_view testSource = R"(
language "Test"
code HI
virama-mode 1
virama ்
consonants க ஹ
vowels அ ஆ இ ஈ உ ஊ எ ஏ ஐ ஒ ஓ ஔ
signs - ா ி ீ ு ூ ெ ே ை ொ ோ ௌ

keyboard "Type" typewriter
# consonants, vowels and signs on single keys; q types a conjunct; 1 has a Shift layer
k க      ங
t ட      ட்
q க்ஷ
j இ      ஈ
e ா      எ
r ி      ீ
d ்      -
g அ      -
1 ௧      !        \u200C
2 ௨      @
f -      -        \u200D   \u200D

keyboard "Phon" phonetic
k க்     க
y ய்     ஐ|ை
a அ      ஆ|ா
i இ|ி    ஈ|ீ
u உ|ு    ஊ|ூ
e எ|ெ    ஏ|ே
o ஒ|ொ    ஓ|ோ
h ஹ      ஃ
m ம்     ம|்
r ர்     ற|்
s ஸ்     ஷ
rule h க் => ஹ் 2
rule h ஸ => ஷ@ர 1
rule u அ => ஔ 1
)";

// The test language twice: as Hindi (index 1) and as Tamil (index 3), whose own rules differ.
KeyboardTables testTables() {
    std::vector<LanguageSource> languages;
    for (std::string_view src : {latinSource, testSource, latinSource, testSource}) {
        Result<LanguageSource> lang = parseLayoutSource(src, "test");
        EXPECT_TRUE(lang.ok()) << lang.error().describe();
        languages.push_back(*lang);
    }
    return assembleTables(languages);
}

const KeyboardTables &tables() {
    static const KeyboardTables t = testTables();
    return t;
}

void expectRows(std::string_view keyboard, std::initializer_list<TypingCase> rows,
                const TypingOptions &options = {}) {
    testing::expectTyping(tables(), "TA", keyboard, rows, options);
}

// In the Type table each key has a normal and a Shift column, so k gives க and K gives ங. The
// language's vowels and signs lists pair up by position: இ is third and ி is the third sign, so j
// after a consonant becomes ி. அ is paired with -, which is why "kg" adds nothing after க.
TEST(Typewriter, KeysAndVowelSigns) {
    expectRows("Type", {
                           {"k", "க"},
                           {"K", "ங"},
                           {"j", "இ", "a vowel at the start stays a vowel"},
                           {"kj", "கி", "a vowel after a consonant becomes its sign"},
                           {"k j", "க இ", "after a space it stays a vowel"},
                           {"kg", "க", "a vowel without a sign leaves nothing after a consonant"},
                           {"q", "க்ஷ", "a key may type several units"},
                       });
}

// The letter before the pair decides where the virama goes. With a letter before it, as in jkk,
// the virama lands after the first க. At the start of the text, or after a space, it lands after
// the second.
TEST(Typewriter, DoubledConsonantGetsItsVirama) {
    expectRows("Type",
               {
                   {"jkk", "இக்க", "inside a word: C virama C"},
                   {"kk", "கக்", "at the start of the text: C C virama"},
                   {"j kk", "இ கக்", "after a space the pair is read as at a start"},
                   {"kdk", "க்க", "a typed virama is not doubled again"},
                   {"kq", "கக்ஷ", "a key typing several units is delivered as its table gives it"},
                   {"tt", "டட்", "a key whose table gives C+virama"},
               });
    // withEngine's first flag is enhanced editing and its second is Auto Pulli, as the row
    // messages here and in SignReplacement show. Turning only the second off keeps the doubled
    // consonant as typed.
    expectRows("Type", {{"jkk", "இகக", "no auto virama without Auto Pulli"}},
               TypingOptions::withEngine(true, false));
    // Same keys and the same layout text, but in the language picked by "HI". There the doubled
    // consonant stays without a virama even with the default options.
    testing::expectTyping(tables(), "HI", "Type", {{"jkk", "இகக", "the auto virama is Tamil's"}});
}

TEST(Typewriter, SignReplacement) {
    expectRows(
        "Type",
        {
            {"ker", "கி", "a second sign replaces the first"},
            {"kdj", "கி", "a vowel after consonant+virama replaces the virama with its sign"},
            {"ked", "க்", "a virama replaces a sign"},
            {"keg", "க", "a vowel without a sign removes the sign"},
            {"kej", "காஇ", "a vowel letter after a sign that has its own key starts a syllable"},
        });
    // With the first flag off, the second sign is appended rather than replacing the first, so ker
    // keeps both ா and ி.
    expectRows("Type", {{"ker", "காி", "standard editing leaves signs alone"}},
               TypingOptions::withEngine(false, true));
}

// Only the virama is dropped, and only before a space or a line break. In the key script, \\n and
// \\b stand for Enter and Backspace, as the expected texts show.
TEST(Typewriter, WordEndVirama) {
    expectRows("Type", {
                           {"kd ", "க ", "a virama at the end of a word goes"},
                           {"kd\\n", "க\n", "also before a line break"},
                           {"kd\\b", "", "Backspace after consonant+virama removes both"},
                           {"ke ", "கா ", "other signs stay"},
                       });
}

TEST(Typewriter, ComboBoxAndLatinGetNoComposition) {
    // Into a combo-box target the keys come out as the table gives them: no virama is added to kk,
    // and ker keeps both signs.
    expectRows("Type", {{"kk", "கக"}, {"ker", "காி"}},
               TypingOptions::into(TargetKind::TargetCombo));
    // Language 0 with keyboard 0 is the Latin Plain layout, which maps k and K to themselves, so
    // the keys come back unchanged.
    EXPECT_EQ(testing::typeKeys(tables(), 0, 0, "kkK"), "kkK");
}

// In the Phon table a consonant key types consonant+virama (k gives க்). A vowel key's entry holds
// the letter and its sign separated by |, so i gives இ at the start and ி after a consonant.
TEST(Phonetic, ShortVowelPaths) {
    expectRows("Phon", {
                           {"k", "க்"},
                           {"ka", "க", "a removes the virama"},
                           {"kaa", "கா", "a after the inherent vowel lengthens it"},
                           {"ki", "கி"},
                           {"kai", "கை"},
                           {"ke", "கெ", "e replaces the virama with its sign"},
                           {"kae", "கஎ", "after the bare consonant e is the vowel"},
                           {"kE", "கே"},
                           {"ku", "கு", "u with no rule replaces the virama with its sign"},
                           {"a", "அ"},
                           {"i", "இ", "i at the start is the vowel i"},
                           {"ai", "ஐ", "a then i is the vowel ai"},
                           {"au", "ஔ", "a u rule"},
                           {"kk", "க்க்", "no auto virama on phonetic layouts"},
                       });
}

// In kh, k leaves க், which is exactly the two-unit context of the first h rule; those two units
// are erased and ஹ் is delivered. In sah, s and a leave ஸ, and h matches the one-unit rule for ஸ.
// That unit is erased and ஷ@ர is delivered, with @ standing for the erased ஸ, giving ஷஸர.
TEST(Phonetic, RuleKeys) {
    expectRows("Phon",
               {
                   {"kh", "ஹ்", "two-character rule: erase 2, deliver two units"},
                   {"sh", "ஸ்ஹ", "rules match the text before the caret exactly"},
                   {"sah", "ஷஸர", "one-character rule with the context placeholder"},
                   {"h", "ஹ", "h with no context is its key"},
                   {"M", "ம்", "M gives consonant+virama when its Shift slot 2 is the virama"},
                   {"R", "ற்"},
                   {"kakh", "கஹ்", "only an exact pair fires a two-character rule"},
                   {"kah", "கஹ", "the bare consonant before h is not taken away"},
               });
}

TEST(Engine, CapsLockAndLatches) {
    // With Caps Lock every key reads its Shift column, digits included, so k gives ங and 1 gives
    // !.
    expectRows("Type", {{"k", "ங"}, {"1", "!", "digits use the Shift layer too"}},
               TypingOptions::withCapsLock());
    expectRows("Type", {{"K", "க", "Shift with Caps Lock gives the normal layer"}},
               TypingOptions::withCapsLock());

    // Works on its own copy of the shared tables rather than the static one.
    KeyboardTables t = tables();
    InputContext context(t);
    // Selects the second copy of the test language, whose first keyboard is Type; there 2 gives ௨
    // and Shift+2 gives @.
    context.SelectLanguage(3);
    TranslationEngine engine(context);
    MemoryTarget target;
    engine.setTarget(TargetKind::TargetDocument, &target);
    // An on-screen Shift latch applies to the next clicked character only.
    context.modifiers().shiftLatch = 1;
    // TranslateKeyMessage returns true when it handles the key. The first 2 uses the latch and
    // types @ from the Shift column; the second finds the latch cleared and types ௨.
    EXPECT_TRUE(engine.TranslateKeyMessage(KeyMessage::character('2'), TargetKind::TargetDocument));
    EXPECT_TRUE(engine.TranslateKeyMessage(KeyMessage::character('2'), TargetKind::TargetDocument));
    EXPECT_EQ(target.text(), u"@௨");
    // A physical key down clears an on-screen latch before its character arrives.
    context.modifiers().shiftLatch = 1;
    // The key down clears the latch, so the character that follows types ௨ from the normal column.
    engine.TranslateKeyMessage(KeyMessage::keyDown('2'), TargetKind::TargetDocument);
    engine.TranslateKeyMessage(KeyMessage::character('2'), TargetKind::TargetDocument);
    EXPECT_EQ(target.text(), u"@௨௨");
    // A held physical Shift keeps the Shift layer until it is released.
    engine.TranslateKeyMessage(KeyMessage::keyDown(vk::Shift), TargetKind::TargetDocument);
    engine.TranslateKeyMessage(KeyMessage::character('2'), TargetKind::TargetDocument);
    engine.TranslateKeyMessage(KeyMessage::character('2'), TargetKind::TargetDocument);
    engine.TranslateKeyMessage(KeyMessage::keyUp(vk::Shift), TargetKind::TargetDocument);
    engine.TranslateKeyMessage(KeyMessage::character('2'), TargetKind::TargetDocument);
    EXPECT_EQ(target.text(), u"@௨௨@@௨");
}

TEST(Engine, CtrlLayerAndShortcuts) {
    KeyboardTables t = tables();
    InputContext context(t);
    context.SelectLanguage(3);
    // Keyboard 0 is Type and 1 is Phon, in the order the layout declares them.
    for (int keyboard : {0, 1}) {
        SCOPED_TRACE(keyboard);
        context.SelectKeyboard(keyboard);
        // A new engine is built for each keyboard, after that keyboard is selected.
        TranslationEngine engine(context);
        MemoryTarget target;
        // ^ marks Ctrl, so the script is Ctrl+S, Ctrl+A, Ctrl+E, Ctrl+1 and Ctrl+F.
        auto strokes = parseKeyScript("^s^a^e^1^f");
        ASSERT_TRUE(strokes.ok());
        const TypingReport report =
            typeKeyStrokes(engine, target, TargetKind::TargetDocument, *strokes);
        // In Type, the 1 and f rows have a third column holding ZWNJ and ZWJ. s and a have no row,
        // and e has only two columns. So s, a and e reach passedShortcuts, while 1 and f type
        // their joiners in that order.
        if (keyboard == 0) {
            EXPECT_EQ(report.passedShortcuts, "sae") << "keys without Ctrl units stay shortcuts";
            EXPECT_EQ(target.text(), u"\u200C\u200D");
        } else {
            // No Phon row has a third column, so all five keys pass and nothing is typed.
            EXPECT_EQ(report.passedShortcuts, "sae1f")
                << "phonetic vowel keys do not swallow Ctrl shortcuts";
            EXPECT_EQ(target.text(), u"");
        }
    }
}

TEST(Engine, PassesOnWhatItDoesNotTranslate) {
    KeyboardTables t = tables();
    InputContext context(t);
    context.SelectLanguage(3);
    TranslationEngine engine(context);
    MemoryTarget target;
    engine.setTarget(TargetKind::TargetDocument, &target);
    constexpr auto doc = TargetKind::TargetDocument;
    // U+0B95 is க, the unit Type's k delivers. The engine returns false for it and leaves it as it
    // is.
    EXPECT_FALSE(engine.TranslateKeyMessage(KeyMessage::character(0x0B95), doc))
        << "units the engine delivered come back untouched";
    // é has no position in the Type keyboard.
    EXPECT_FALSE(engine.TranslateKeyMessage(KeyMessage::character(0xE9), doc))
        << "characters without a key position pass on";
    EXPECT_FALSE(engine.TranslateKeyMessage(KeyMessage::keyDown(vk::F2, true), doc))
        << "function keys have no Ctrl-layer character";
    // z has no row in the Type keyboard, yet it is still handled (true) and adds no text, as the
    // empty result after it shows.
    EXPECT_TRUE(engine.TranslateKeyMessage(KeyMessage::character('z'), doc))
        << "a key with count 0 is consumed and types nothing";
    EXPECT_EQ(target.text(), u"");
    // Only a document target was set, so a key aimed at an edit target is not handled.
    EXPECT_FALSE(engine.TranslateKeyMessage(KeyMessage::character('k'), TargetKind::TargetEdit))
        << "no edit field is current";
}

TEST(Engine, SelectionIsReplacedAndBackspaceStopsAtIt) {
    KeyboardTables t = tables();
    InputContext context(t);
    context.SelectLanguage(3);
    TranslationEngine engine(context);
    // Each call starts a fresh target holding initial, with the selection running from anchor to
    // caret in UTF-16 units. It then types the keys through the one engine shared by all three
    // calls.
    auto run = [&](std::u16string initial, int anchor, int caret, std::string_view keys) {
        MemoryTarget target(std::move(initial));
        target.setSelection(anchor, caret);
        typeKeyStrokes(engine, target, TargetKind::TargetDocument, *parseKeyScript(keys));
        return target.text();
    };
    // In அகி, units 1 to 3 are க and ி. j replaces them and, with the vowel அ before it, stays the
    // letter இ.
    EXPECT_EQ(run(u"அகி", 1, 3, "j"), u"அஇ") << "typing replaces the selection";
    // The selection is ட alone, so Backspace removes just that unit and keeps the க் before it
    // whole. In the next case, with no selection, a Backspace after க் takes both of its units.
    EXPECT_EQ(run(u"அக்ட", 3, 4, "\\b"), u"அக்") << "Backspace removes the selection only";
    EXPECT_EQ(run(u"அக்", 3, 3, "\\b"), u"அ");
}

TEST(Engine, NoLanguageOrKeyboardIsHarmless) {
    KeyboardTables empty;
    InputContext context(empty);
    // With empty tables there is no language or keyboard to select, so these calls must leave the
    // context usable.
    context.cycleLanguage();
    context.cycleKeyboard();
    context.togglePreviousLanguage();
    TranslationEngine engine(context);
    MemoryTarget target;
    typeKeyStrokes(engine, target, TargetKind::TargetDocument, *parseKeyScript("abc \\b^s"));
    // Nothing is translated: a, b, c and the space arrive as typed, Backspace removes the space,
    // and Ctrl+S adds no text.
    EXPECT_EQ(target.text(), u"abc");
}

// A layout's delinker and automatic-pulli pairs are written in its source and travel through
// the keyboard data file in the slots no character reaches.
TEST(LayoutSource, CompositionDataSurvivesTheDataFile) {
    // Appends a third keyboard to the test layout. It has one delinker letter and two pulli-pairs
    // lines whose pairs add up, three pairs in all.
    const std::string source = std::string(testSource) + R"(
keyboard "Paired" typewriter
delinker அ
pulli-pairs நத மப
pulli-pairs ஙக
k க
)";
    Result<LanguageSource> lang = parseLayoutSource(source, "test");
    ASSERT_TRUE(lang.ok()) << lang.error().describe();
    // A round trip (assemble, serialize, parse again), so the checks read what the data file
    // carries.
    Result<KeyboardTables> read = parseKeyboardData(serializeKeyboardData(assembleTables({*lang})));
    ASSERT_TRUE(read.ok()) << read.error().describe();
    // Only this one language is parsed, so the last keyboard in the table is Paired.
    const KBDDATA &paired = read->keyboardDataTable.back();
    EXPECT_EQ(paired.delinker(), u'அ');
    EXPECT_TRUE(paired.pulliPair(u'ந', u'த'));
    EXPECT_TRUE(paired.pulliPair(u'ம', u'ப'));
    EXPECT_TRUE(paired.pulliPair(u'ங', u'க'));
    // Pairs are ordered and kept whole. த before ந is not a pair, and neither is ந with ப, which
    // come from two different pairs.
    EXPECT_FALSE(paired.pulliPair(u'த', u'ந'));
    EXPECT_FALSE(paired.pulliPair(u'ந', u'ப'));
    // The keyboards before Paired, Type and Phon, carry no composition data.
    for (std::size_t k = 0; k + 1 < read->keyboardDataTable.size(); ++k)
        EXPECT_FALSE(read->keyboardDataTable[k].hasComposition()) << "keyboard " << k;
    // A file whose unused slots hold zeros composes nothing.
    KBDDATA zeros;
    EXPECT_FALSE(zeros.hasComposition());
    EXPECT_FALSE(zeros.pulliPair(0, 0));

    // A single pulli-pairs line holding 24 pairs, which the parser must reject.
    std::string tooMany = "pulli-pairs";
    for (int i = 0; i < 24; ++i)
        tooMany += " நத";
    // Each bad line follows the Paired keyboard: a lone letter, three letters, a delinker with no
    // letter, a delinker with two letters, and the overlong pairs line. None may parse.
    for (const std::string &bad : {std::string("pulli-pairs ந"), std::string("pulli-pairs நதம"),
                                   std::string("delinker"), std::string("delinker அஆ"), tooMany}) {
        Result<LanguageSource> r = parseLayoutSource(source + bad + "\n", "test");
        EXPECT_FALSE(r.ok()) << bad;
    }
    // No keyboard line comes before the delinker, so it has nothing to attach to.
    EXPECT_FALSE(parseLayoutSource("language \"X\"\ncode TA\ndelinker அ\n", "test").ok())
        << "a delinker belongs to a keyboard";
}

// Standard typing and the composition table are properties of the layout data: any script's
// typewriter keyboard can have its pre-base signs typed before their consonant.
TEST(LayoutSource, StandardTypingAndCompositionsSurviveTheDataFileAndCompose) {
    // A third keyboard for the test language, with standard typing, two pre-base signs and four
    // compositions. Each composition gives a first unit, a second unit and their result; the last
    // turns two viramas into ZWNJ.
    const std::string source = std::string(testSource) + R"(
keyboard "Visual" typewriter
typing standard
pre-base ெ ே
compose ெ ா ொ
compose ே ா ோ
compose அ ா ஆ
compose ் ் \u200C
k க
t ட
z ெ
x ே
e ா
g அ
d ்
j இ
\\ ்\u200D
)";
    // The source is parsed once alone to report its errors early. The loop parses it again after
    // Latin, so the Visual keyboard comes after the Latin one in the assembled tables.
    Result<LanguageSource> lang = parseLayoutSource(source, "test");
    ASSERT_TRUE(lang.ok()) << lang.error().describe();
    std::vector<LanguageSource> languages;
    for (std::string_view src : {latinSource, std::string_view(source)}) {
        Result<LanguageSource> l = parseLayoutSource(src, "test");
        ASSERT_TRUE(l.ok()) << l.error().describe();
        languages.push_back(*l);
    }
    Result<KeyboardTables> read =
        parseKeyboardData(serializeKeyboardData(assembleTables(languages)));
    ASSERT_TRUE(read.ok()) << read.error().describe();
    // back() is the last keyboard assembled, Visual.
    const KBDTYPE &visual = read->keyboardTypeTable.back();
    EXPECT_TRUE(visual.typesStandard());
    EXPECT_TRUE(visual.hasCompositions());
    // Index 1 is an earlier keyboard, and its typingRules stays 0.
    EXPECT_EQ(read->keyboardTypeTable[1].typingRules, 0) << "other keyboards keep their rules";
    const KBDDATA &keys = read->keyboardDataTable.back();
    EXPECT_TRUE(keys.isPreBaseSign(u'ே'));
    EXPECT_FALSE(keys.isPreBaseSign(u'ா'));
    // Compositions are looked up in typed order: ே then ா gives ோ, while the reverse yields 0.
    EXPECT_EQ(keys.composition(u'ே', u'ா'), u'ோ');
    EXPECT_EQ(keys.composition(u'ா', u'ே'), 0);

    for (bool enhanced : {true, false})
        testing::expectTyping(*read, "HI", "Visual",
                              {{"zk", "கெ", "the pre-base sign waits for its consonant"},
                               {"xke", "கோ", "and composes with the sign after it"},
                               {"zkzt", "கெடெ", "a new pre-base sign starts a new syllable"},
                               {"kz", "கெ", "a sign typed last waits alone"},
                               {"zk\\\\t", "க்\u200Dடெ", "a joined consonant takes the sign"},
                               {"ge", "ஆ"},
                               {"kj", "கஇ", "the vowel-letter key types the letter"},
                               {"kdj", "க்இ"},
                               {"kdd", "க்\u200C", "a joiner as result follows"},
                               {"kd ", "க் ", "the typed virama stays at the end of a word"}},
                              TypingOptions::withEngine(enhanced, true));

    // Rejected lines: a composition with only two units, a pre-base line with no sign, an unknown
    // typing mode, and a first item of two units.
    for (const std::string &bad : {std::string("compose ா ே"), std::string("pre-base"),
                                   std::string("typing exact"), std::string("compose ாா ே ோ")}) {
        Result<LanguageSource> r = parseLayoutSource(source + bad + "\n", "test");
        EXPECT_FALSE(r.ok()) << bad;
    }
    std::string tooMany;
    // Appended after the Visual keyboard's own four compositions, these sixteen more must overflow
    // the table.
    for (int i = 0; i < 16; ++i)
        tooMany += "compose அ ா ஆ\n";
    EXPECT_FALSE(parseLayoutSource(source + tooMany, "test").ok()) << "the table has 50 units";
    // testSource ends with the phonetic Phon keyboard, so this compose line has no typewriter
    // keyboard to belong to.
    EXPECT_FALSE(parseLayoutSource(std::string(testSource) + "compose அ ா ஆ\n", "test").ok())
        << "compositions belong to a typewriter keyboard (the last one here is phonetic)";
}

} // namespace
} // namespace tarvellite
