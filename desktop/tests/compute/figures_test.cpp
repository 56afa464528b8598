// Reading a figures text into figure views with their images.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compute/figures.h"

namespace {

// Each of the four list elements gives one view in its own place, so a faulty element does not
// shift the others; the white space after the closing bracket is accepted.
TEST(FigureViews, EveryElementKeepsItsPlace) {
  const std::vector<kestov::FigureView> views = kestov::figure_views(
      R"([{"slug":"a","title":"Empty","svg":"","caption":"C"},)"
      R"({"slug":"b","title":"Malformed","svg":"<svg width=\"10\"","caption":"D"},)"
      R"(5,)"
      R"({"slug":7,"svg":"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"20\"/>"}])"
      "\r\n\t ",
      false, 2.0f);
  // The element 5 and the element with a numeric slug still count, which is why there are four
  // views, not two.
  ASSERT_EQ(views.size(), 4u);
  EXPECT_EQ(views[0].slug, "a");
  EXPECT_EQ(views[0].title, "Empty");
  EXPECT_EQ(views[0].caption, "C");
  EXPECT_FALSE(views[0].image);
  EXPECT_EQ(views[1].title, "Malformed");
  EXPECT_FALSE(views[1].image);
  EXPECT_EQ(views[2].slug, "");  // not an object
  EXPECT_EQ(views[2].svg, "");
  EXPECT_FALSE(views[2].image);
  EXPECT_EQ(views[3].slug, "");  // not a string
  // The document is 10 by 20; drawn at scale 2.0 it becomes 20 by 40 pixels.
  ASSERT_TRUE(views[3].image);
  EXPECT_EQ(views[3].image->width, 20u);
  EXPECT_EQ(views[3].image->height, 40u);

  // Copies share the image.
  const kestov::FigureView copy = views[3];
  // The image is compared as a pointer, so a copied view points at the very same drawn image.
  EXPECT_EQ(copy.image, views[3].image);
}

// Empty text, JSON that is not a list, text after the list, two lists, or a cut-off list each give
// no views at all.
TEST(FigureViews, TextsThatAreNotOneListGiveNone) {
  for (const char* text : {"", "not json", "{}", "[] x", "[{\"slug\":\"a\"}] []", "[{"})
    EXPECT_TRUE(kestov::figure_views(text, false, 1.0f).empty()) << text;
}

}  // namespace
