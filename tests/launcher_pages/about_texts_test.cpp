// The about tab's sections: titles in order, and a text under every heading,
// the disclaimer saying what a port of someone else's game must say.
#include <gtest/gtest.h>

#include "pages/about_texts.h"

namespace {

TEST(AboutTexts, FourSectionsEachWithItsText) {
    const std::vector<ol::AboutSection>& s = ol::aboutSections();
    ASSERT_EQ(s.size(), 4u);
    const char* const titles[] = {"orvanta", "this port", "licences", "disclaimer"};
    for (size_t i = 0; i < s.size(); ++i) {
        SCOPED_TRACE(titles[i]);
        EXPECT_STREQ(s[i].title, titles[i]);
        EXPECT_GT(s[i].text.size(), 20u) << "a heading over an empty text";
    }
    const std::string& disclaimer = s.back().text;
    for (const char* part : {"provided as is", "without warranty", "belong to their owners", "No file of the game"}) {
        SCOPED_TRACE(part);
        EXPECT_NE(disclaimer.find(part), std::string::npos) << disclaimer;
    }
}

}  // namespace
