#ifndef QUORLEN_BASE_MSG_BUF_H
#define QUORLEN_BASE_MSG_BUF_H

// Size of the message buffers that operations fill with one error or
// warning text (255 characters and the terminating zero).
constexpr int errmsg_size = 256;
constexpr int MSG_SZ = errmsg_size;

// Writes a printf-style text into errmsg, cut to fit; callers may pass no
// buffer.
void set_msg(char *errmsg, const char *fmt, ...)
    __attribute__((format(printf, 2, 3)));

// set_msg, then false: "return fail_msg(errmsg, ...);" reports a failure
// in one line.
bool fail_msg(char *errmsg, const char *fmt, ...)
    __attribute__((format(printf, 2, 3)));

inline void clear_msg(char *errmsg)
{
  if (errmsg)
    *errmsg = '\0';
}

#endif
