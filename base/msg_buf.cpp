#include "base/msg_buf.h"

#include <cstdarg>
#include <cstdio>

void set_msg(char *errmsg, const char *fmt, ...)
{
  if (!errmsg)
    return;
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(errmsg, MSG_SZ, fmt, ap);
  va_end(ap);
}
