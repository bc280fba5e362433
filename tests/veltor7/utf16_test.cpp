// Console text and arguments between UTF-16 and UTF-8 in the stand-in.
#include <gtest/gtest.h>

#include "host/uefi/utf16.h"

namespace {

using veltor7::standin::Utf16FromUtf8;
using veltor7::standin::Utf8FromUtf16;

TEST(Utf16, RoundTripsTextWithControlBytesAndSurrogatePairs) {
  for (const std::string text : {"\n\r-noat", "caf\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80 x"}) {
    SCOPED_TRACE(text);
    const std::vector<CHAR16> wide = Utf16FromUtf8(text);
    // Utf8FromUtf16 gets a bare pointer, so the terminating zero is asserted before the buffer is
    // handed on.
    ASSERT_EQ(wide.back(), 0);
    EXPECT_EQ(Utf8FromUtf16(wide.data()), text);
  }
  EXPECT_EQ(Utf16FromUtf8("\xF0\x9F\x98\x80").size(), 3u);  // a pair and the zero
}

TEST(Utf16, MalformedInputBecomesReplacementCharacters) {
  const CHAR16 lone_surrogate[] = {0xD800, 'a', 0};
  // The literal is split because a hex escape takes every hex digit after it, so \xBDa would be
  // read as one oversized escape.
  EXPECT_EQ(Utf8FromUtf16(lone_surrogate), "\xEF\xBF\xBD" "a");
  // A lead byte with no continuation gives one FFFDh.
  EXPECT_EQ(Utf16FromUtf8("\xC3"), (std::vector<CHAR16>{0xFFFD, 0}));
  EXPECT_EQ(Utf16FromUtf8("\x80x"), (std::vector<CHAR16>{0xFFFD, 'x', 0}));
}

}  // namespace
