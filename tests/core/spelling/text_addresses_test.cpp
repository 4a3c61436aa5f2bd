/*
 * Checks isInAddress, which says whether the half-open range from start to end of a text lies
 * inside a web or mail address. Words of a URL's host and path, of a www host and of a mail
 * address count as inside; a sentence end with no space, a lone at sign, a clock time, a user at
 * localhost, reversed ranges, ranges past the text and an empty text do not.
 */
#include "core/spelling/text_addresses.h"

#include <gtest/gtest.h>
#include <string>

namespace tarvellite {
namespace {

// The word `word` is looked for in `text`, and asked about where it is found.
bool wordInAddress(std::u16string_view text, std::u16string_view word) {
    // Only the first occurrence is checked, so each word must first appear where the case means
    // it; "in" in the mail case is first found in the host ending ".in".
    const std::size_t at = text.find(word);
    // A word missing from its text fails the test here instead of passing quietly.
    EXPECT_NE(at, std::u16string_view::npos);
    return isInAddress(text, at, at + word.size());
}

TEST(TextAddresses, WordsOfAddressesArePassedOver) {
    struct Case {
        std::u16string_view text, word;
        bool inAddress;
    } cases[] = {
        {u"பார்க்க https://example.org/path/தமிழ் என்ற", u"example", true},
        {u"பார்க்க https://example.org/path/தமிழ் என்ற", u"தமிழ்", true},
        {u"பார்க்க https://example.org/path/தமிழ் என்ற", u"என்ற", false},
        {u"see (www.kernel.org), then", u"kernel", true},
        {u"see (www.kernel.org), then", u"then", false},
        {u"mail ravi.k@mail.example.in.", u"ravi", true},
        {u"mail ravi.k@mail.example.in.", u"in", true},
        {u"write to <mailto:someone@host.org>", u"someone", true},
        // Not addresses: a sentence end, an at sign without a host, a time.
        {u"end of a sentence.Then more", u"Then", false},
        {u"meet @ noon", u"noon", false},
        {u"at 10:30 today", u"today", false},
        {u"user@localhost is no mail address", u"user", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(wordInAddress(c.text, c.word), c.inAddress)
            << "word at " << c.text.find(c.word) << " of a text of " << c.text.size();
}

TEST(TextAddresses, RangesOutsideTheTextAreNoAddress) {
    const std::u16string_view text = u"https://a.org";
    // Start after end (5 to 3), an end past the text's 13 units and an empty text all give false.
    EXPECT_FALSE(isInAddress(text, 5, 3));
    EXPECT_FALSE(isInAddress(text, 0, 99));
    EXPECT_FALSE(isInAddress({}, 0, 0));
}

} // namespace
} // namespace tarvellite
