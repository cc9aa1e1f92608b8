#ifndef QUORLEN_BASE_LINE_READER_H
#define QUORLEN_BASE_LINE_READER_H

#include <cstddef>
#include <cstdio>
#include <functional>
#include <vector>

// The lines of a stream of bytes, found a block at a time in a buffer that
// grows to hold the longest line. fill(dst, room) puts the next bytes of
// the stream, at most room of them, at dst and gives their number: 0 at
// the end of the stream, -1 for a read error. Positions in the stream count
// from origin.
class line_walker {
public:
  using fill_fn = std::function<long(char *dst, size_t room)>;
  explicit line_walker(fill_fn fill, size_t origin = 0)
      : fill(std::move(fill)), base(origin)
  {
  }
  ~line_walker();
  line_walker(const line_walker &) = delete;
  line_walker &operator=(const line_walker &) = delete;

  // The next line, without its newline, zero-ended and writable, valid
  // until the next call; at is where it starts in the stream. 0 a line was
  // found, 1 end of stream, -1 read error or no memory. A last line
  // without a newline is still a line.
  int next(char *&text, size_t &len, size_t &at);

  // The bytes taken from the stream but not yet returned as lines; valid
  // until the next call of next().
  const char *held_data() const { return buf ? buf + start : ""; }
  size_t held_size() const { return end - start; }

private:
  fill_fn fill;
  char *buf = nullptr;
  size_t cap = 0;
  size_t start = 0, end = 0; // the bytes not yet returned
  size_t base = 0;           // where buf[0] is in the stream
  bool at_end = false;
};

// Reads a text stream line by line, whole lines of any length, counting
// them. A UTF-8 byte-order mark at the start of the first line is dropped
// (editors write one that no reader here means to see). The reader owns
// one buffer that it reuses; the stream is not owned and is not closed.
//
//   line_reader reader(file);
//   while (reader.next() == 0)
//     use(reader.text(), reader.line_no());
//   if (reader.failed()) ... // a read error, not the end of the stream
class line_reader {
  FILE *file;
  char *buf = nullptr;
  size_t cap = 0;
  size_t len = 0;
  long long count = 0;
  bool error = false;
  bool skip_bom;
  line_walker *ahead = nullptr; // with read_ahead
  char *line = nullptr;         // the line last read

public:
  // skip_bom false keeps a mark at the start as part of the first line.
  // read_ahead reads the stream in large blocks, which is faster but leaves
  // the stream's position past the lines returned: for readers that go to
  // the end of the stream.
  explicit line_reader(FILE *file, bool skip_bom = true,
                       bool read_ahead = false);
  ~line_reader();
  line_reader(const line_reader &) = delete;
  line_reader &operator=(const line_reader &) = delete;

  // Reads the next line: 0 a line was read, 1 end of stream, -1 read error.
  // A last line without a newline is still a line.
  int next();

  // The line last read, without its newline ("\r" is kept), zero-ended and
  // writable; valid until the next call of next(). "" before the first.
  char *text() { return line ? line : empty; }
  // Its length in bytes (a stream may hold zero bytes inside a line).
  size_t length() const { return len; }
  // Lines read so far: the number of the line last read, counting from 1.
  long long line_no() const { return count; }
  // True after next() met a read error.
  bool failed() const { return error; }

  // With read_ahead: the bytes read from the stream but not yet returned
  // as lines, which come before the stream's position. Valid until the
  // next call of next(). false without read_ahead.
  bool held(const char *&data, size_t &size) const;

private:
  static char empty[1];
};

// Cuts text at its first comment mark: "a b # c" becomes "a b ". Returns
// text.
char *cut_comment(char *text, char mark = '#');

// The words of text before its first comment mark, split at whitespace
// (" \t\r\n\f\v"), each ended in place: what split_text (not strict)
// of cut_comment(text) gives, in one pass. Returns the number of words.
int split_words(char *text, std::vector<char *> &words, char mark = '#');

#endif
