#pragma once

// The keys a typist presses for a text on one of our keyboards: the inverse of its key table.
//
// Built from the keyboard's own data: every key that types a unit or a run of units, the
// keyboard's compositions (ආ is w then d on Wijesekara) and, on a keyboard with pre-base signs,
// the order in which its typists type them (the kombuva before the consonant it follows in
// Unicode). Where the engine turns a vowel letter after a consonant into its sign (Tamil99),
// a sign without a key of its own is typed with its vowel letter.

#include "typing_fixture.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tarvellite::testing {

/// One key press: the character of the key (Shift included), with or without Ctrl.
struct StandardKey {
    char ch = 0;
    bool ctrl = false;
};

class StandardKeys {
  public:
    StandardKeys(const KeyboardTables &tables, std::string_view code, std::string_view keyboard) {
        const int language = languageIndexOf(tables, code);
        const int relative = keyboardIndexOf(tables, language, keyboard);
        if (language < 0 || relative < 0)
            return;
        lang_ = tables.languageTable[language];
        const int absolute = lang_.firstKeyboard + relative;
        type_ = tables.keyboardTypeTable[absolute];
        keys_ = tables.keyboardDataTable[absolute];
        valid_ = true;

        for (int layer : {LayerNormal, LayerShift})
            for (int k = 0; k < 47; ++k)
                add(unitsOf(keys_, layer, k),
                    {{layer == LayerNormal ? keyUnshiftedChar(k) : keyShiftedChar(k), false}});
        if (type_.hasCompositions())
            readCompositions();
        for (int layer : {LayerCtrl, LayerCtrlShift})
            for (int k = 0; k < 47; ++k)
                add(unitsOf(keys_, layer == LayerCtrl ? LayerCtrl : LayerCtrlShift, k),
                    {{layer == LayerCtrl ? keyUnshiftedChar(k) : keyShiftedChar(k), true}});
        if (!type_.typesStandard()) {
            for (std::size_t i = 0; i < lang_.vowels.size(); ++i) {
                const char16_t sign = lang_.signOfVowel(static_cast<int>(i));
                const auto letter = keys.find(std::u16string(1, lang_.vowels[i]));
                if (sign != emptySlot && letter != keys.end())
                    add(std::u16string(1, sign), letter->second);
            }
        }
    }

    bool valid() const { return valid_; }

    /// The keys for `text`, or nothing when some part of it has no key. The typist goes letter
    /// by letter: a key that types several units (र् on Shift+4) is taken only where the units
    /// have no keys of their own without Ctrl (the yansaya ්‍ය, whose ZWJ is on Ctrl).
    std::optional<std::vector<StandardKey>> keysFor(std::u16string_view text) const {
        const std::u16string order = typingOrder(text);
        const auto cost = [](const std::u16string &units, const std::vector<StandardKey> &how) {
            double c = 1.5 * static_cast<double>(units.size() - 1);
            for (const StandardKey &k : how)
                c += k.ctrl ? 3 : 1;
            return c;
        };
        constexpr double none = 1e18;
        std::vector<double> best(order.size() + 1, none);
        std::vector<const std::vector<StandardKey> *> step(order.size() + 1, nullptr);
        std::vector<std::size_t> from(order.size() + 1, 0);
        best[0] = 0;
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (best[i] >= none)
                continue;
            for (std::size_t n = 1; n <= 4 && i + n <= order.size(); ++n) {
                const auto it = keys.find(order.substr(i, n));
                if (it == keys.end())
                    continue;
                const double c = best[i] + cost(it->first, it->second);
                if (c < best[i + n]) {
                    best[i + n] = c;
                    step[i + n] = &it->second;
                    from[i + n] = i;
                }
            }
        }
        if (best[order.size()] >= none)
            return std::nullopt;
        std::vector<const std::vector<StandardKey> *> steps;
        for (std::size_t i = order.size(); i > 0; i = from[i])
            steps.push_back(step[i]);
        std::vector<StandardKey> out;
        for (auto it = steps.rbegin(); it != steps.rend(); ++it)
            out.insert(out.end(), (*it)->begin(), (*it)->end());
        return out;
    }

    /// `keys` as a key script for `typeKeys`.
    static std::string script(const std::vector<StandardKey> &keys) {
        std::string s;
        for (const StandardKey &k : keys) {
            if (k.ctrl)
                s.push_back('^');
            if (k.ch == '\\' || (k.ch == '^' && !k.ctrl))
                s.push_back('\\');
            s.push_back(k.ch);
        }
        return s;
    }

    /// Units to the keys that type them.
    std::map<std::u16string, std::vector<StandardKey>> keys;

  private:
    void add(const std::u16string &units, const std::vector<StandardKey> &how) {
        if (!units.empty() && !keys.count(units))
            keys[units] = how;
    }

    void readCompositions() {
        int i = 0;
        const auto unit = [&](int at) {
            return static_cast<char16_t>(keys_.units[KBDDATA::compositionTableFirst + at]);
        };
        while (i < KBDDATA::compositionTableSize && unit(i) != 0)
            preBase_.push_back(unit(i++));
        std::vector<std::array<char16_t, 3>> entries;
        for (++i; i + 2 < KBDDATA::compositionTableSize && unit(i) != 0; i += 3)
            entries.push_back({unit(i), unit(i + 1), unit(i + 2)});
        for (const auto &e : entries)
            if (e[2] != 0x200C && e[2] != 0x200D)
                parts_.emplace(e[2], std::make_pair(e[0], e[1]));
        // Compositions of compositions (ෝ from ො and ්): a few rounds reach them all.
        for (int round = 0; round < 3; ++round) {
            for (const auto &e : entries) {
                const auto a = keys.find(std::u16string(1, e[0]));
                const auto b = keys.find(std::u16string(1, e[1]));
                if (e[2] == 0x200C || e[2] == 0x200D || a == keys.end() || b == keys.end())
                    continue;
                std::vector<StandardKey> how = a->second;
                how.insert(how.end(), b->second.begin(), b->second.end());
                add(std::u16string(1, e[2]), how);
            }
        }
    }

    bool isPreBase(char16_t u) const { return preBase_.find(u) != std::u16string::npos; }

    std::u16string expand(char16_t u) const {
        const auto it = parts_.find(u);
        if (it == parts_.end())
            return std::u16string(1, u);
        return expand(it->second.first) + it->second.second;
    }

    // The units in the order they are typed: a sign that begins with a pre-base sign has that
    // part typed before its consonant cluster (the consonants joined by virama and ZWJ).
    std::u16string typingOrder(std::u16string_view text) const {
        if (preBase_.empty())
            return std::u16string(text);
        std::u16string out;
        std::vector<std::size_t> at(text.size() + 1, 0);
        for (std::size_t i = 0; i < text.size(); ++i) {
            at[i] = out.size();
            const char16_t u = text[i];
            const std::u16string e =
                lang_.isVowelSign(u) || isPreBase(u) ? expand(u) : std::u16string(1, u);
            std::size_t lead = 0;
            while (lead < e.size() && isPreBase(e[lead]))
                ++lead;
            if (lead == 0 || i == 0 || !lang_.isConsonant(text[i - 1])) {
                out += e;
                continue;
            }
            std::size_t j = i - 1;
            while (j >= 3 && text[j - 1] == 0x200D && text[j - 2] == lang_.virama &&
                   lang_.isConsonant(text[j - 3]))
                j -= 3;
            out.insert(at[j], e.substr(0, lead));
            out += e.substr(lead);
        }
        return out;
    }

    bool valid_ = false;
    LANGDETAILS lang_;
    KBDTYPE type_;
    KBDDATA keys_;
    std::u16string preBase_;
    std::map<char16_t, std::pair<char16_t, char16_t>> parts_;
};

} // namespace tarvellite::testing
