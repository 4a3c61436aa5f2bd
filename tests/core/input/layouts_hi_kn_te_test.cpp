// Typing tests of the shipped Hindi, Kannada and Telugu layouts: common words on each keyboard,
// the composition rules each language relies on, the Ctrl layer, and the InScript tables
// against the system's keyboard descriptions where they are installed.

#include "core/app/file_io.h"
#include "typing_fixture.h"

#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <string>

namespace tarvellite::testing {
namespace {

// Changes only Auto Pulli; every other engine setting keeps its TypingOptions default.
TypingOptions withAutoPulli(bool on) {
    TypingOptions o;
    o.engine.autoPulli = on;
    return o;
}

// Turns enhanced editing off and leaves everything else at the defaults, Auto Pulli included.
TypingOptions standardEditing() {
    TypingOptions o;
    o.engine.enhancedEditing = false;
    return o;
}

// ---------------------------------------------------------------------------------------------
// Hindi

TEST(HindiInScript, TypesCommonWords) {
    // Traced on the InScript positions, in vcmdls v is न, c म, m स, d the halant, l त and s the े
    // sign, giving नमस्ते. In h#sc, h is प and Shift+3 adds the r conjunct before े and म.
    expectTyping(shippedTables(), "HI", "InScript",
                 {{"vcmdls", "नमस्ते"},
                  {"ufxor", "हिंदी"},
                  {"Yejl", "भारत"},
                  {"kfley", "किताब"},
                  {"hgmdlk", "पुस्तक"},
                  {"kd/e", "क्या"},
                  {"hdjsc", "प्रेम"},
                  {"h#sc", "प्रेम", "Shift+3 types the r conjunct"},
                  {"%ev", "ज्ञान"},
                  {"&ce", "क्षमा"},
                  {"*r", "श्री"},
                  {"Ye<e", "भाषा"},
                  {"k=<dC", "कृष्ण"},
                  {"ogvf/e", "दुनिया"},
                  {"Ovd/beo", "धन्यवाद"},
                  {"ieXb", "गाँव"},
                  {"Dxidjsp]r", "अंग्रेज़ी", "nukta after its consonant"},
                  {"|H]fm", "ऑफ़िस"},
                  {"$ce", "र्मा", "Shift+4 types the reph"},
                  {"vcmdls> ", "नमस्ते। ", "Shift+. is the danda"},
                  {"?", "\u092F\u093C", "य and nukta"},
                  {"1947", "१९४७"}});
}

TEST(HindiInScript, TypesExactlyWhatTheStandardSays) {
    // Enhanced editing rewrites nothing on a standard layout, so both settings type the same.
    for (bool enhanced : {true, false})
        expectTyping(shippedTables(), "HI", "InScript",
                     {{"E", "आ", "a vowel on its own"},
                      {"kE", "कआ", "a vowel-letter key types the letter after a consonant"},
                      {"kD", "कअ"},
                      {"kes", "काे", "a second sign does not replace the first"},
                      {"kdF", "क्इ", "nor does a vowel replace the halant"},
                      {"kd ", "क् ", "a typed halant stays at the end of a word"},
                      {"kd\\b", "क"},
                      {"kdd", "क्\u200C", "d d is the explicit halant"},
                      {"kdk", "क्क"},
                      {"hkdke", "पक्का", "a typed halant is not doubled"}},
                     TypingOptions::withEngine(enhanced, true));
    // The automatic virama is Tamil's: a repeated consonant stays as typed, as ममता needs.
    for (bool autoPulli : {true, false})
        expectTyping(shippedTables(), "HI", "InScript",
                     {{"ccle", "ममता"}, {"hhrle", "पपीता"}, {"hkke", "पकका"}},
                     withAutoPulli(autoPulli));
}

TEST(HindiPhonetic, TypesCommonWords) {
    // At the end of a word the final halant is removed when the space is typed, as bhArat shows;
    // the Kannada phonetic keyboard keeps it in bas.
    expectTyping(shippedTables(), "HI", "Phonetic",
                 {{"namaste", "नमस्ते"},
                  {"Ham ", "हम ", "H types ह"},
                  {"Hai", "है"},
                  {"HiMdI", "हिंदी"},
                  {"bhArat ", "भारत ", "the final halant goes with the space"},
                  {"kamal ", "कमल "},
                  {"kRpayA", "कृपया"},
                  {"tumhArA", "तुम्हारा", "h after another halant joins ह"},
                  {"aur ", "और "},
                  {"koun ", "कौन "},
                  {"laDRakI", "लड़की"},
                  {"paDhRanA", "पढ़ना"},
                  {"kShatriya", "क्षत्रिय"},
                  {"xamA", "क्षमा"},
                  {"shAMti", "शांति"},
                  {"saMskRt ", "संस्कृत "},
                  {"zarA", "ज़रा"},
                  {"ZAn ", "ज्ञान "},
                  {"DOkTar ", "डॉक्टर "},
                  {"bhAShA", "भाषा"},
                  {"kyA", "क्या"},
                  {"prem ", "प्रेम "},
                  {"pyAr ", "प्यार "},
                  {"duniyA", "दुनिया"},
                  {"kitAb ", "किताब "},
                  {"ek ", "एक "},
                  {"dhanyavAd ", "धन्यवाद "},
                  {"chalo", "चलो"},
                  {"CoTA", "छोटा"},
                  {"gaI", "गई"},
                  {"shrI", "श्री"},
                  {"fUl ", "फ़ूल "}});
}

TEST(HindiPhonetic, VowelsAndRules) {
    // Unlike the Kannada and Telugu phonetic keyboards, a Backspace after the halant here removes
    // the consonant with it: kam then Backspace leaves क.
    expectTyping(shippedTables(), "HI", "Phonetic",
                 {{"k", "क्"},
                  {"ka", "क", "a removes the halant"},
                  {"kaa", "का"},
                  {"kA", "का"},
                  {"ki", "कि"},
                  {"kI", "की"},
                  {"kai", "कै", "i after the inherent a is the ai sign"},
                  {"kY", "कै"},
                  {"ai", "ऐ"},
                  {"kae", "कए", "e after the inherent a is the vowel itself"},
                  {"ku", "कु"},
                  {"kuu", "कू", "u then u lengthens the sign"},
                  {"uu", "ऊ"},
                  {"kE", "कॅ"},
                  {"kO", "कॉ"},
                  {"kou", "कौ"},
                  {"au", "औ"},
                  {"ou", "औ"},
                  {"kR", "कृ"},
                  {"R", "ऋ"},
                  {"DR", "ड़्"},
                  {"DhR", "ढ़्"},
                  {"kM", "कं", "M after a halant replaces it"},
                  {"kaM", "कं"},
                  {"mAMM", "माँ", "M twice is the candrabindu"},
                  {"kh", "ख्"},
                  {"ch", "च्", "ch is च"},
                  {"Ch", "छ्"},
                  {"sh", "श्"},
                  {"shh", "ष्"},
                  {"Sh", "ष्"},
                  {"nh", "न्ह्"},
                  {"kam\\b", "क", "Backspace after a halant takes the consonant too"},
                  {"Z", "ज्ञ्"},
                  {"x", "क्ष्"},
                  {"|", "।"}});
}

// A vowel letter after a vowel sign starts a new syllable (भाई, हुआ), with either editing mode.
TEST(HindiPhonetic, VowelAfterASign) {
    // The first pass uses the default options and the second turns enhanced editing off. The vowel
    // letter after a sign must come out the same in both passes and on both keyboards.
    for (const TypingOptions &options : {TypingOptions{}, standardEditing()}) {
        expectTyping(shippedTables(), "HI", "Phonetic",
                     {{"bhAI", "भाई"}, {"HuA", "हुआ"}, {"koI", "कोई"}, {"jAo", "जाओ"}}, options);
        // On InScript, YeR is भ, the ा sign, then the letter ई; ugE is ह, the ु sign, then the
        // letter आ.
        expectTyping(shippedTables(), "HI", "InScript", {{"YeR", "भाई"}, {"ugE", "हुआ"}}, options);
    }
}

// ---------------------------------------------------------------------------------------------
// Kannada

TEST(KannadaInScript, TypesCommonWords) {
    // In kvdv[, k is ಕ, v ನ, d the halant, v ನ again and [ ಡ, giving ಕನ್ನಡ.
    expectTyping(shippedTables(), "KN", "InScript",
                 {{"kvdv[", "ಕನ್ನಡ"},
                  {"vcmdkej", "ನಮಸ್ಕಾರ"},
                  {"yzxiNtjg", "ಬೆಂಗಳೂರು"},
                  {"kjdve'k", "ಕರ್ನಾಟಕ"},
                  {"cvz", "ಮನೆ"},
                  {"uqog", "ಹೌದು"},
                  {"Mdjr", "ಶ್ರೀ"},
                  {"*r", "ಶ್ರೀ"},
                  {"%ev", "ಜ್ಞಾನ"},
                  {"&cz", "ಕ್ಷಮೆ"},
                  {"Dcdc", "ಅಮ್ಮ"},
                  {"Fog", "ಇದು"},
                  {"hgmdlk", "ಪುಸ್ತಕ"},
                  {"yd/exkd", "ಬ್ಯಾಂಕ್"},
                  {"vviz", "ನನಗೆ", "no virama rules: a repeated consonant stays"},
                  {"2024", "೨೦೨೪"}});
}

TEST(KannadaInScript, TypesExactlyWhatTheStandardSays) {
    // The same standard cases as Hindi: a vowel letter stays a letter after a consonant, a second
    // sign is kept beside the first, and a halant stays before a space.
    for (bool enhanced : {true, false})
        expectTyping(shippedTables(), "KN", "InScript",
                     {{"kE", "ಕಆ"},
                      {"kD", "ಕಅ"},
                      {"kes", "ಕಾೇ"},
                      {"kdF", "ಕ್ಇ"},
                      {"kd ", "ಕ್ ", "a final halant stays"},
                      {"kd\\b", "ಕ"}},
                     TypingOptions::withEngine(enhanced, true));
}

TEST(KannadaPhonetic, TypesCommonWords) {
    // Several spellings reach one letter here: Z and jQ both give ಜ್ಞ, sh and S give ಶ, and uu and
    // U give ಊ.
    expectTyping(shippedTables(), "KN", "Phonetic",
                 {{"kannaDa", "ಕನ್ನಡ"},
                  {"namaskAra", "ನಮಸ್ಕಾರ"},
                  {"beMgaLUru", "ಬೆಂಗಳೂರು"},
                  {"HEgiddIri", "ಹೇಗಿದ್ದೀರಿ"},
                  {"Houdu", "ಹೌದು"},
                  {"kRuShNa", "ಕೃಷ್ಣ"},
                  {"ZAna", "ಜ್ಞಾನ"},
                  {"jQAna", "ಜ್ಞಾನ"},
                  {"xame", "ಕ್ಷಮೆ"},
                  {"amma", "ಅಮ್ಮ"},
                  {"shAle", "ಶಾಲೆ"},
                  {"SAle", "ಶಾಲೆ"},
                  {"bas", "ಬಸ್", "a final halant stays"},
                  {"aidu", "ಐದು"},
                  {"auShadha", "ಔಷಧ"},
                  {"saMskRuta", "ಸಂಸ್ಕೃತ"},
                  {"uuTa", "ಊಟ"},
                  {"UTa", "ಊಟ"},
                  {"Iga", "ಈಗ"},
                  {"Enu", "ಏನು"},
                  {"Odu", "ಓದು"},
                  {"oLLeya", "ಒಳ್ಳೆಯ"},
                  {"kai", "ಕೈ"},
                  {"khuShi", "ಖುಷಿ"},
                  {"maatu", "ಮಾತು"},
                  {"HaNa", "ಹಣ"},
                  {"SrI", "ಶ್ರೀ"},
                  {"nanage", "ನನಗೆ"},
                  {"braHma", "ಬ್ರಹ್ಮ"},
                  {"doDDa", "ದೊಡ್ಡ"},
                  {"Ru", "ಋ"}});
}

TEST(KannadaPhonetic, VowelsAndRules) {
    // kRu gives the short vocalic r sign ೃ, while the Telugu keyboard's kRu gives the long ౄ.
    // Backspace after kam removes only the halant, keeping ಮ.
    expectTyping(shippedTables(), "KN", "Phonetic",
                 {{"k", "ಕ್"},
                  {"ka", "ಕ"},
                  {"kaa", "ಕಾ"},
                  {"ki", "ಕಿ"},
                  {"kai", "ಕೈ"},
                  {"ke", "ಕೆ"},
                  {"kE", "ಕೇ"},
                  {"ko", "ಕೊ"},
                  {"kO", "ಕೋ"},
                  {"kou", "ಕೌ"},
                  {"kuu", "ಕೂ"},
                  {"kR", "ಕೃ"},
                  {"kRu", "ಕೃ", "Ru is the vocalic r"},
                  {"kM", "ಕಂ"},
                  {"kh", "ಖ್"},
                  {"Sh", "ಷ್"},
                  {"mh", "ಮ್ಹ್"},
                  {"kam\\b", "ಕಮ", "Backspace takes back the halant alone"}});
}

// ---------------------------------------------------------------------------------------------
// Telugu

TEST(TeluguInScript, TypesCommonWords) {
    // In vgbdbg, v is న, g the ు sign, b వ, d the halant, then వ and ు again, giving నువ్వు.
    expectTyping(shippedTables(), "TE", "InScript",
                 {{"lzngig", "తెలుగు"},
                  {"vcmdkejx", "నమస్కారం"},
                  {"uwojeyeod", "హైదరాబాద్"},
                  {"ExOdj", "ఆంధ్ర"},
                  {"YejlosMx", "భారతదేశం"},
                  {"hgmdlkx", "పుస్తకం"},
                  {"Dcdc", "అమ్మ"},
                  {"*r", "శ్రీ"},
                  {"&cfx;x[f", "క్షమించండి"},
                  {"Ovd/beoeng", "ధన్యవాదాలు"},
                  {"crjg", "మీరు"},
                  {"vgbdbg", "నువ్వు"},
                  {"ccl", "మమత", "no virama rules: a repeated consonant stays"},
                  {"2024", "౨౦౨౪"}});
}

TEST(TeluguInScript, TypesExactlyWhatTheStandardSays) {
    // In kX, Shift+X types the candrabindu ఁ after క, and it is appended like any other sign.
    for (bool enhanced : {true, false})
        expectTyping(shippedTables(), "TE", "InScript",
                     {{"kE", "కఆ"},
                      {"kD", "కఅ"},
                      {"kes", "కాే"},
                      {"kdF", "క్ఇ"},
                      {"kd ", "క్ ", "a final halant stays"},
                      {"kX", "కఁ"}},
                     TypingOptions::withEngine(enhanced, true));
}

TEST(TeluguPhonetic, TypesCommonWords) {
    // Two-letter spellings stand for the retroflex letters: nh gives ణ as N does, and lh gives ళ
    // as L does.
    expectTyping(shippedTables(), "TE", "Phonetic",
                 {{"telugu", "తెలుగు"},
                  {"namaskAraM", "నమస్కారం"},
                  {"HaidarAbAd", "హైదరాబాద్"},
                  {"AMdhrapradES", "ఆంధ్రప్రదేశ్"},
                  {"elA unnAru", "ఎలా ఉన్నారు"},
                  {"dhanyavAdAlu", "ధన్యవాదాలు"},
                  {"SrI", "శ్రీ"},
                  {"kRshNa", "కృష్ణ"},
                  {"ZAnaM", "జ్ఞానం"},
                  {"xamiMcaMDi", "క్షమించండి"},
                  {"mIru", "మీరు"},
                  {"nuvvu", "నువ్వు"},
                  {"aunu", "ఔను"},
                  {"koulu", "కౌలు"},
                  {"Rshi", "ఋషి"},
                  {"guNamu", "గుణము"},
                  {"gunhamu", "గుణము", "nh is ణ"},
                  {"kaLa", "కళ"},
                  {"kalha", "కళ", "lh is ళ"},
                  {"oka", "ఒక"},
                  {"ODa", "ఓడ"},
                  {"aidu", "ఐదు"},
                  {"uuru", "ఊరు"},
                  {"EmiTi", "ఏమిటి"},
                  {"illu", "ఇల్లు"},
                  {"pustakaM", "పుస్తకం"},
                  {"braHma", "బ్రహ్మ"}});
}

TEST(TeluguPhonetic, VowelsAndRules) {
    // M twice replaces the anusvara with ఁ. Backspace after kam removes only the halant, as on the
    // Kannada keyboard.
    expectTyping(shippedTables(), "TE", "Phonetic",
                 {{"k", "క్"},
                  {"ka", "క"},
                  {"kaa", "కా"},
                  {"ki", "కి"},
                  {"kai", "కై"},
                  {"ke", "కె"},
                  {"kE", "కే"},
                  {"kou", "కౌ"},
                  {"kuu", "కూ"},
                  {"kR", "కృ"},
                  {"kRu", "కౄ", "Ru is the long vocalic r"},
                  {"Ru", "ౠ"},
                  {"kM", "కం"},
                  {"kaMM", "కఁ", "M twice is the arasunna"},
                  {"sh", "ష్"},
                  {"S", "శ్"},
                  {"Sh", "ష్"},
                  {"mh", "మ్హ్"},
                  {"kam\\b", "కమ"}});
}

// ---------------------------------------------------------------------------------------------
// The Ctrl layer is the same on both keyboards of each language, and the editor's shortcuts pass.

TEST(HindiKannadaTeluguCtrlLayer, TypesJoinersAndRareSignsAndLeavesShortcuts) {
    // Per-script strings: the letter ka and the virama build the expected texts, and the visarga,
    // avagraha and vocalic L are what Ctrl+H, Ctrl+Shift+H and Ctrl+Shift+F type.
    struct Script {
        const char *code, *ka, *virama, *visarga, *avagraha, *vocalicL;
    };
    const Script scripts[] = {{"HI", "क", "्", "ः", "ऽ", "ऌ"},
                              {"KN", "ಕ", "್", "ಃ", "ಽ", "ಌ"},
                              {"TE", "క", "్", "ః", "ఽ", "ఌ"}};
    // How each keyboard types ka with a halant, and ka itself.
    const struct {
        // InScript needs d after k to get the halant and types ka with k alone. The Phonetic k
        // already carries the halant, and ka adds the inherent vowel.
        const char *name, *halantKeys, *kaKeys;
    } keyboards[] = {{"InScript", "kd", "k"}, {"Phonetic", "k", "ka"}};
    for (const Script &s : scripts) {
        // Expected texts: ka+virama, then joined to a second ka by ZWJ or kept apart by ZWNJ.
        const std::string halant = std::string(s.ka) + s.virama;
        const std::string withZwj = halant + "\u200D" + s.ka;
        const std::string withZwnj = halant + "\u200C" + s.ka;
        for (const auto &kb : keyboards) {
            // Key scripts: the halant keys, then Ctrl+1 or Ctrl+2, then ka. The third script tries
            // Ctrl on three vowel keys after the halant and must leave the halant alone.
            const std::string zwjKeys = std::string(kb.halantKeys) + "^1" + kb.kaKeys;
            const std::string zwnjKeys = std::string(kb.halantKeys) + "^2" + kb.kaKeys;
            const std::string noVowelKeys = std::string(kb.halantKeys) + "^a^e^y";
            // Each c_str points into strings that live until the end of this loop pass, past the
            // expectTyping call that reads them.
            expectTyping(
                shippedTables(), s.code, kb.name,
                {{zwjKeys.c_str(), withZwj.c_str(), "Ctrl+1 is ZWJ"},
                 {zwnjKeys.c_str(), withZwnj.c_str(), "Ctrl+2 is ZWNJ"},
                 {"^4", "₹"},
                 {"^h", s.visarga},
                 {"^H", s.avagraha},
                 {"^F", s.vocalicL},
                 {"^.", "॥"},
                 {"^s^a^c^v^x^z^y^o^n^p^b^i^u", "", "the editor's shortcuts pass"},
                 {noVowelKeys.c_str(), halant.c_str(), "Ctrl with a vowel key types nothing"}});
        }
    }
}

} // namespace
} // namespace tarvellite::testing
