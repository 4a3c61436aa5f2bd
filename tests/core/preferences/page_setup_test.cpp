// The page setup's arithmetic: lengths in each unit, paper sizes and orientation, margins that
// leave room for the text on the paper as it lies.

#include "core/app/paper_sizes.h"
#include "core/preferences/page_setup.h"

#include <gtest/gtest.h>

using namespace tarvellite;

struct LengthCase {
    const char *name;
    int twips;
    int unit;
    const char *shown;
};

class Lengths : public ::testing::TestWithParam<LengthCase> {};

// A twip is 1/1440 inch, so 1440 shows as 1.00 in, 2.54 cm and 25.40 mm, and Letter's 15840 twips,
// 11 in, as 279.40 mm.
TEST_P(Lengths, ShowAndReadBack) {
    const LengthCase &c = GetParam();
    EXPECT_EQ(lengthText(c.twips, c.unit), c.shown);
    // Reading back what is shown never changes the value.
    EXPECT_EQ(lengthFromText(c.shown, c.unit, c.twips), c.twips);
}

INSTANTIATE_TEST_SUITE_P(PageSetup, Lengths,
                         ::testing::ValuesIn(std::vector<LengthCase>{
                             {"InchInInches", 1440, Inches, "1.00"},
                             {"InchInCentimetres", 1440, Centimetres, "2.54"},
                             {"InchInMillimetres", 1440, Millimetres, "25.40"},
                             {"LetterWidthInMillimetres", 15840, Millimetres, "279.40"},
                             {"LetterHeightInMillimetres", 12240, Millimetres, "215.90"},
                             {"SmallestCustomInMillimetres", 3118, Millimetres, "55.00"},
                             {"Zero", 0, Inches, "0.00"},
                         }),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(PageSetupLengths, TypedValuesTruncateToTwips) {
    // Typed text is converted, then truncated: 20 mm is 20 / 25.4 x 1440 = 1133.86 twips, kept as
    // 1133; 1.5 in gives 2160, and .5 in, with no leading digit, gives 720.
    EXPECT_EQ(lengthFromText("20", Millimetres, 0), 1133);
    // 1441 twips shows as 2.54 cm: read back it stays 1441; typed afresh it is 1440.
    EXPECT_EQ(lengthFromText("2.54", Centimetres, 1441), 1441);
    EXPECT_EQ(lengthFromText("2.54", Centimetres, 0), 1440);
    EXPECT_EQ(lengthFromText("1.5", Inches, 0), 2160);
    EXPECT_EQ(lengthFromText(".5", Inches, 0), 720);
    // Empty text, a lone point, two points, a sign, a comma as the decimal mark, letters and an
    // overlong number all give nullopt, whatever the current value.
    for (const char *bad : {"", ".", "1.2.3", "-1", "1,5", "abc", "99999999999999"})
        EXPECT_EQ(lengthFromText(bad, Inches, 100), std::nullopt) << bad;
    // The three maxima are one length rounded down in each unit: 21 in is 533.4 mm and 53.34 cm; a
    // unit other than the three, here 7, gets the centimetre sentence.
    EXPECT_EQ(spinMaximum(Millimetres), 533);
    EXPECT_EQ(spinMaximum(Centimetres), 53);
    EXPECT_EQ(spinMaximum(Inches), 21);
    EXPECT_STREQ(unitSentence(Inches), "All Measurements are in Inches");
    EXPECT_STREQ(unitSentence(7), "All Measurements are in Centimeters");
}

TEST(PageSetupSizes, FindPageSizeEitherWayRound) {
    // Index 1 is A4, 11906 by 16838 twips; it is found with the sides swapped and with small
    // differences (6 and 2 twips here), but no size matches a 12000 square, so the result is -1.
    EXPECT_EQ(FindPageSize(11906, 16838), 1);
    EXPECT_EQ(FindPageSize(16838, 11906), 1);
    EXPECT_EQ(FindPageSize(11900, 16840), 1);
    EXPECT_EQ(FindPageSize(12000, 12000), -1);
}

TEST(PageSetupSizes, ADocumentsPageInLandscape) {
    // A page 15840 wide and 12240 high with four 1440-twip margins is Letter on its side: it is
    // found at index 0 as landscape, and the shown width stays the long side.
    const PageSetup page = PageSetup::fromDocument(15840, 12240, 1440, 1440, 1440, 1440);
    EXPECT_EQ(page.pageSizeIndex(), 0); // Letter
    EXPECT_FALSE(page.portrait());
    EXPECT_EQ(lengthText(page.shownWidth(), Millimetres), "279.40");
    EXPECT_EQ(lengthText(page.shownHeight(), Millimetres), "215.90");
}

TEST(PageSetupSizes, CustomSizeStartsAsA4AndIsClamped) {
    PageSetup page = PageSetup::fromDefaults(PageDimensions{});
    // Choosing -1 selects the custom size, which starts at A4; the setters return the value after
    // clamping, so 20 mm (1133 twips) rises to the 3118 minimum (55 mm) and 99999 falls to the
    // 31181 maximum.
    page.choosePaperSize(-1);
    EXPECT_EQ(page.paperWidth(), 11906);
    EXPECT_EQ(page.paperHeight(), 16838);
    EXPECT_EQ(page.setCustomWidth(*lengthFromText("20", Millimetres, 0)), 3118);
    EXPECT_EQ(page.paperWidth(), 3118); // the custom size is the paper while it is chosen
    EXPECT_EQ(page.setCustomHeight(99999), 31181);
    // Going back to Letter shows its own width but keeps the custom width for a later return.
    page.choosePaperSize(0);
    EXPECT_EQ(page.paperWidth(), 12240);
    EXPECT_EQ(page.customWidth(), 3118);
    // A stored custom size outside the limits comes back clamped.
    PageDimensions odd;
    odd.pageSizeIndex = -1;
    odd.paperWidth = 10;
    odd.paperHeight = 50000;
    const PageSetup clamped = PageSetup::fromDefaults(odd);
    EXPECT_EQ(clamped.paperWidth(), 3118);
    EXPECT_EQ(clamped.paperHeight(), 31181);
}

// A custom page of 200 x 250 mm (portrait record) typed into through the Width and Height
// fields in either orientation: the fields show the page as it lies and take what is typed as
// it lies; the record keeps the paper in portrait.
struct CustomFieldCase {
    const char *name;
    bool portrait;
    bool widthField;
    int typed; // twips
    int shownWidth, shownHeight;
    int storedWidth, storedHeight; // paper in portrait
};

TEST(PageSetupSizes, CustomFieldsTakeThePageAsItLies) {
    // Each length is truncated to twips: 200 mm is 11338.58, held as 11338.
    constexpr int mm200 = 11338, mm250 = 14173, mm180 = 10204, mm300 = 17007, mm150 = 8503;
    const CustomFieldCase cases[] = {
        {"portrait width", true, true, mm180, mm180, mm250, mm180, mm250},
        {"portrait height", true, false, mm300, mm200, mm300, mm200, mm300},
        {"landscape width", false, true, mm300, mm300, mm200, mm200, mm300},
        {"landscape height", false, false, mm180, mm250, mm180, mm180, mm250},
        {"landscape width made the short side", false, true, mm150, mm150, mm200, mm200, mm150},
    };
    for (const CustomFieldCase &c : cases) {
        SCOPED_TRACE(c.name);
        PageDimensions stored;
        stored.pageSizeIndex = -1;
        stored.paperWidth = mm200;
        stored.paperHeight = mm250;
        stored.portrait = c.portrait ? 1 : 0;
        PageSetup page = PageSetup::fromDefaults(stored);
        // In landscape the shown width is the stored height, so 300 mm typed into Width is stored
        // as the height; in the last case the stored width ends up the longer side while the
        // portrait flag stays 0.
        c.widthField ? page.setShownWidth(c.typed) : page.setShownHeight(c.typed);
        EXPECT_EQ(page.shownWidth(), c.shownWidth);
        EXPECT_EQ(page.shownHeight(), c.shownHeight);
        const PageDimensions out = page.toDimensions(stored);
        EXPECT_EQ(out.paperWidth, c.storedWidth);
        EXPECT_EQ(out.paperHeight, c.storedHeight);
        EXPECT_EQ(out.portrait, stored.portrait);
        // Stored and read again, the page shows as it did.
        const PageSetup again = PageSetup::fromDefaults(out);
        EXPECT_EQ(again.shownWidth(), c.shownWidth);
        EXPECT_EQ(again.shownHeight(), c.shownHeight);
    }
}

TEST(PageSetupSizes, AFieldLeftAsShownChangesNothing) {
    for (bool portrait : {true, false}) {
        for (bool widthField : {true, false}) {
            SCOPED_TRACE(std::string(portrait ? "portrait " : "landscape ") +
                         (widthField ? "width" : "height"));
            PageDimensions stored;
            stored.pageSizeIndex = -1;
            stored.paperWidth = 11338;
            stored.paperHeight = 14173;
            stored.portrait = portrait ? 1 : 0;
            PageSetup page = PageSetup::fromDefaults(stored);
            for (int unit : {Millimetres, Centimetres, Inches}) {
                // Each unit's text is read back with the shown value as the current one; without
                // it, 11338 twips shown as 199.99 mm would read afresh as 11337.95, truncated to
                // 11337, and the record would change.
                const int shown = widthField ? page.shownWidth() : page.shownHeight();
                const int read = *lengthFromText(lengthText(shown, unit), unit, shown);
                widthField ? page.setShownWidth(read) : page.setShownHeight(read);
            }
            EXPECT_EQ(page.toDimensions(stored), stored);
        }
    }
}

struct MarginCase {
    const char *name;
    bool portrait;
    Margin edited;
    int entered;
    int opposite; // the opposite margin before
    int expected;
    int expectedOpposite;
};

class Margins : public ::testing::TestWithParam<MarginCase> {};

TEST_P(Margins, LeaveRoomForTheText) {
    const MarginCase &c = GetParam();
    PageDimensions letter;
    letter.pageSizeIndex = 0;
    letter.paperWidth = 12240;
    letter.paperHeight = 15840;
    letter.portrait = c.portrait ? 1 : 0;
    // The opposite margin is the other one on the same axis: Left with Right, Top with Bottom.
    const Margin opposite = c.edited == Margin::Left    ? Margin::Right
                            : c.edited == Margin::Right ? Margin::Left
                            : c.edited == Margin::Top   ? Margin::Bottom
                                                        : Margin::Top;
    // The page as stored, with the opposite margin as given and the edited one at the minimum.
    std::int32_t *stored[] = {&letter.marginLeft, &letter.marginTop, &letter.marginRight,
                              &letter.marginBottom};
    *stored[static_cast<int>(opposite)] = c.opposite;
    *stored[static_cast<int>(c.edited)] = minMarginTwips;
    // The edited margin starts at the minimum; on portrait Letter, 12240 wide, a left of 10000
    // against a right of 1440 is cut to 8589, leaving 2211 twips for text, while a left of 300
    // rises to 454 and the right gives way from 10000 to 9575, again leaving 2211.
    PageSetup page = PageSetup::fromDefaults(letter);
    page.setMargin(c.edited, c.entered);
    EXPECT_EQ(page.margin(c.edited), c.expected);
    EXPECT_EQ(page.margin(opposite), c.expectedOpposite);
}

// In landscape, Top and Bottom share the 12240 height and meet the same limit, while Left and
// Right share 15840, so a left of 10000 fits with room to spare.
INSTANTIATE_TEST_SUITE_P(
    PageSetup, Margins,
    ::testing::ValuesIn(std::vector<MarginCase>{
        {"WideLeftGivesWay", true, Margin::Left, 10000, 1440, 8589, 1440},
        {"SmallLeftStaysAtTheMinimumAndTheRightGivesWay", true, Margin::Left, 300, 10000, 454,
         9575},
        {"OrdinaryMarginIsTaken", true, Margin::Top, 2000, 1440, 2000, 1440},
        // Landscape Letter is 15840 wide and 12240 high: top and bottom share the short side.
        {"LandscapeTopAgainstTheShortSide", false, Margin::Top, 10000, 1440, 8589, 1440},
        {"LandscapeLeftAgainstTheLongSide", false, Margin::Left, 10000, 1440, 10000, 1440},
    }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PageSetupMargins, TurningThePageKeepsRoomForTheText) {
    PageSetup page = PageSetup::fromDefaults(PageDimensions{}); // A4 portrait
    page.setMargin(Margin::Left, 4000);
    page.setMargin(Margin::Right, 4000);
    page.setMargin(Margin::Top, 7000);
    page.setMargin(Margin::Bottom, 7000);
    // Top and bottom margins of 7000 each fit the portrait height of 16838 but not the landscape
    // height of 11906, so turning the page must shrink them until the text keeps at least
    // minTextTwips.
    page.setPortrait(false); // top and bottom now share 11906 twips
    EXPECT_GE(page.shownHeight() - page.margin(Margin::Top) - page.margin(Margin::Bottom),
              minTextTwips);
    const PageDimensions stored = page.toDimensions(PageDimensions{});
    EXPECT_EQ(stored.portrait, 0);
    EXPECT_EQ(stored.paperWidth, 11906); // kept in portrait
    EXPECT_EQ(stored.rulerVisible, 1);
}
