/*
 * Turns an input name into geometry, by parsing a stream or building a model. The general reader
 * goes to the model resolver for an alternative name, or when no file was found, and otherwise
 * parses the stream; the coordinate reader never tries models. Both clear errmsg first.
 */
#include "geometry/off_file.h"

#include <cstring>

#include "base/line_reader.h"
#include "base/msg_buf.h"
#include "base/support_files.h"
#include "geometry/services.h"

namespace {

// The message of an input that opened no file and built no model is cut
// to 205 characters, whatever room the caller's buffer has.
constexpr size_t unopened_input_msg_size = 206;

bool unopened_input(char *errmsg, const std::string &what, const char *msg)
{
  set_msg(errmsg, "could not open inputfile '%s': %s", what.c_str(), msg);
  // A message of 206 characters loses its last one; one of 205 stays whole.
  if (errmsg && strlen(errmsg) >= unopened_input_msg_size)
    errmsg[unopened_input_msg_size - 1] = '\0';
  return false;
}

bool is_stdin_name(const std::string &name)
{
  return name == "" || name == "-";
}

} // namespace

bool read_coord_list_file(std::string name, geom_if &geom, char *errmsg)
{
  clear_msg(errmsg);
  if (is_stdin_name(name)) {
    line_reader reader(stdin);
    return read_coord_list(reader, geom, nullptr, errmsg);
  }
  FILE *file = fopen(name.c_str(), "r");
  if (!file)
    return fail_msg(errmsg, "could not open input file '%s'", name.c_str());
  line_reader reader(file);
  const bool ok = read_coord_list(reader, geom, nullptr, errmsg);
  fclose(file);
  return ok;
}

bool open_and_read_input(std::string name, geom_if &geom, char *errmsg)
{
  clear_msg(errmsg);
  std::string alt_name;
  FILE *file = nullptr;
  // Kept as a flag because name becomes "stdin" for the messages, and is_stdin_name would then
  // give false at the close.
  const bool is_stdin = is_stdin_name(name);
  if (is_stdin) {
    file = stdin;
    name = "stdin";
  }
  else
    file = find_data_file(name.c_str(), "/models/", &alt_name);

  char msg[MSG_SZ] = "";
  if (!alt_name.empty()) {
    // On success, anything left in msg is dropped.
    if (resolve_model(geom, alt_name, msg))
      return true;
    return unopened_input(errmsg, name + "=" + alt_name, msg);
  }
  if (!file) {
    if (resolve_model(geom, name, msg))
      return true;
    return unopened_input(errmsg, name, msg);
  }

  const bool ok = read_off(file, geom, msg);
  // Passed on even when ok is true, since read_off may leave a warning.
  if (*msg)
    set_msg(errmsg, "reading '%s': %s", name.c_str(), msg);
  if (!is_stdin)
    fclose(file);
  return ok;
}
