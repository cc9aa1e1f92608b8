/*
 * Formats printf-style messages into a caller's buffer through one shared va_list helper, which
 * cuts them to MSG_SZ and skips a null buffer.
 */
#include "base/msg_buf.h"

#include <cstdarg>
#include <cstdio>

namespace {

void write_msg(char *errmsg, const char *fmt, va_list ap)
{
  if (errmsg)
    std::vsnprintf(errmsg, MSG_SZ, fmt, ap);
}

} // namespace

void set_msg(char *errmsg, const char *fmt, ...)
{
  va_list ap;
  va_start(ap, fmt);
  write_msg(errmsg, fmt, ap);
  va_end(ap);
}

bool fail_msg(char *errmsg, const char *fmt, ...)
{
  va_list ap;
  va_start(ap, fmt);
  write_msg(errmsg, fmt, ap);
  va_end(ap);
  return false;
}
