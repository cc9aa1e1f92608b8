#ifndef QUORLEN_BASE_LINE_READER_H
#define QUORLEN_BASE_LINE_READER_H

#include <cstddef>
#include <cstdio>
#include <vector>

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
  // read ahead: the line is buf[start..start+len), the bytes read but not
  // yet returned end at fill
  bool ahead;
  size_t start = 0, next_start = 0, fill = 0;
  bool at_end = false;

public:
  // skip_bom false keeps a mark at the start as part of the first line.
  // read_ahead reads the stream in large blocks, which is faster but leaves
  // the stream's position past the lines returned: for readers that go to
  // the end of the stream.
  explicit line_reader(FILE *file, bool skip_bom = true,
                       bool read_ahead = false)
      : file(file), skip_bom(skip_bom), ahead(read_ahead)
  {
  }
  ~line_reader();
  line_reader(const line_reader &) = delete;
  line_reader &operator=(const line_reader &) = delete;

  // Reads the next line: 0 a line was read, 1 end of stream, -1 read error.
  // A last line without a newline is still a line.
  int next();

  // The line last read, without its newline ("\r" is kept), zero-ended and
  // writable; valid until the next call of next(). "" before the first.
  char *text() { return buf ? buf + start : empty; }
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
  int next_ahead();
};

// Cuts text at its first comment mark: "a b # c" becomes "a b ". Returns
// text.
char *cut_comment(char *text, char mark = '#');

// The words of text before its first comment mark, split at whitespace
// (" \t\r\n\f\v"), each ended in place: what split_text (not strict)
// of cut_comment(text) gives, in one pass. Returns the number of words.
int split_words(char *text, std::vector<char *> &words, char mark = '#');

#endif
