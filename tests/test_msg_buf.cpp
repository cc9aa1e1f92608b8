/*
 * Checks that fail_msg formats into a caller's buffer, cuts long text to fit and returns false
 * with or without a buffer, and that clear_msg empties it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/msg_buf.h"

TEST(MsgBuf, FailMsgFormatsCutsAndFails)
{
  char msg[errmsg_size] = "old";
  EXPECT_FALSE(fail_msg(msg, "line %d: %s", 7, "bad"));
  EXPECT_STREQ(msg, "line 7: bad");

  const std::string big(1000, 'x');
  EXPECT_FALSE(fail_msg(msg, "%s", big.c_str()));
  EXPECT_EQ(std::strlen(msg), size_t(errmsg_size - 1));

  EXPECT_FALSE(fail_msg(nullptr, "%s", "no buffer"));
  clear_msg(msg);
  EXPECT_STREQ(msg, "");
}
