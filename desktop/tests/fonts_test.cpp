// The embedded faces are the packaged font files, byte for byte.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "data/fonts.h"

namespace {

std::vector<unsigned char> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(EmbeddedFonts, EqualThePackagedFiles) {
  struct Row {
    const char* name;
    const char* file;
    std::size_t size;  // 0: the size is whatever the package ships
  };
  const Row rows[] = {
      {"sans", "DejaVuSans.ttf", 759720},        {"bold", "DejaVuSans-Bold.ttf", 708920},
      {"mono", "DejaVuSansMono.ttf", 343140},    {"serif", "DejaVuSerif.ttf", 0},
      {"serif-it", "DejaVuSerif-Italic.ttf", 0}, {"serif-bf", "DejaVuSerif-Bold.ttf", 0},
  };
  auto fonts = kestov::embedded_fonts();
  ASSERT_EQ(fonts.size(), std::size(rows));
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(fonts[i].name, rows[i].name);
    auto data = fonts[i].data();
    if (rows[i].size != 0) {
      EXPECT_EQ(data.size(), rows[i].size);
    }
    auto file = read_file(std::string(KESTOV_FONT_DIR) + "/" + rows[i].file);
    ASSERT_EQ(data.size(), file.size());
    EXPECT_TRUE(std::equal(data.begin(), data.end(), file.begin()));
    // Every TrueType face starts with the sfnt version 0x00010000.
    ASSERT_GE(data.size(), 4u);
    EXPECT_EQ(data[0], 0);
    EXPECT_EQ(data[1], 1);
  }
}

}  // namespace
