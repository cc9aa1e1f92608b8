// Saves a file of the given size through save_bytes_named, for tests that
// interrupt or inspect the save from outside: prog_save_bytes PATH MEGABYTES.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/msg_buf.h"
#include "base/out_file.h"

int main(int argc, char **argv)
{
  if (argc != 3)
    return 2;
  const size_t size = std::strtoul(argv[2], nullptr, 10) << 20;
  const std::vector<unsigned char> bytes(size, 'n');
  char msg[MSG_SZ];
  if (!save_bytes_named(argv[1], bytes, "test file", msg)) {
    std::fprintf(stderr, "%s\n", msg);
    return 1;
  }
  return 0;
}
