#ifndef QUORLEN_BASE_MSG_BUF_H
#define QUORLEN_BASE_MSG_BUF_H

// Size of the message buffers that operations fill with one error or
// warning text (255 characters and the terminating zero).
constexpr int errmsg_size = 256;
constexpr int MSG_SZ = errmsg_size;

#endif
