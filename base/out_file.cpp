#include "base/out_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/msg_buf.h"

FILE *open_output(std::string name, char *errmsg)
{
  if (name == "")
    return stdout;
  FILE *file = fopen(name.c_str(), "w");
  if (!file)
    set_msg(errmsg, "could not output file '%s'", name.c_str());
  return file;
}

bool close_output(FILE *file)
{
  bool ok = !ferror(file);
  if (file == stdout)
    ok = (fflush(file) == 0) && ok;
  else
    ok = (fclose(file) == 0) && ok;
  return ok;
}

bool write_output_named(const std::string &name, char *errmsg,
                        const std::function<void(FILE *)> &write)
{
  clear_msg(errmsg);
  FILE *file = open_output(name, errmsg);
  if (!file)
    return false;
  write(file);
  if (!close_output(file))
    return fail_msg(errmsg, "could not write output file '%s'",
                    name == "" ? "stdout" : name.c_str());
  return true;
}

namespace {

// Writes all of spans to fd and closes it: 0, or the errno of the first
// failure.
int write_and_close(int fd, const std::vector<byte_span> &spans)
{
  int err = 0;
  for (const byte_span &span : spans)
    for (size_t done = 0; !err && done < span.size;) {
      const ssize_t w = write(fd, span.data + done, span.size - done);
      if (w >= 0)
        done += static_cast<size_t>(w);
      else if (errno != EINTR)
        err = errno;
    }
  if (close(fd) != 0 && !err)
    err = errno;
  return err;
}

bool save_failed(char *errmsg, const std::string &path, const char *what,
                 int err)
{
  return fail_msg(errmsg, "could not save %s '%s': %s", what, path.c_str(),
                  strerror(err));
}

// A file that is not a regular one (a device, a pipe) cannot be replaced
// by a rename: it is written in place.
bool write_in_place(const std::string &path,
                    const std::vector<byte_span> &bytes, const char *what,
                    char *errmsg)
{
  int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0)
    return save_failed(errmsg, path, what, errno);
  if (int err = write_and_close(fd, bytes))
    return save_failed(errmsg, path, what, err);
  return true;
}

// The name a path finally stands for, its symbolic links followed, also a
// dangling one (to the name it points at, which does not exist yet). False,
// with errno ELOOP, for a loop.
bool resolve_links(const std::string &path, std::string &target)
{
  const int max_hops = 40; // as the system's own limit
  target = path;
  for (int hops = 0;; hops++) {
    struct stat lst;
    if (lstat(target.c_str(), &lst) != 0 || !S_ISLNK(lst.st_mode))
      return true; // not there yet, or no link: later steps say what fails
    if (hops == max_hops) {
      errno = ELOOP;
      return false;
    }
    std::vector<char> buf(4096);
    for (;;) {
      const ssize_t n = readlink(target.c_str(), buf.data(), buf.size());
      if (n < 0)
        return true;
      if (static_cast<size_t>(n) < buf.size()) {
        buf.resize(n);
        break;
      }
      buf.resize(buf.size() * 2);
    }
    const std::string link(buf.begin(), buf.end());
    if (link.empty())
      return true;
    const size_t slash = target.rfind('/');
    if (link[0] == '/' || slash == std::string::npos)
      target = link;
    else
      target = target.substr(0, slash + 1) + link;
  }
}

// While a temporary file exists, SIGINT, SIGTERM and SIGHUP remove it
// before the signal takes its course (the process then ends as it would
// have). SIGKILL cannot be caught: after it the file stays behind.
const int cleanup_signals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int n_cleanup_signals = 3;
struct sigaction saved_actions[n_cleanup_signals];
bool installed[n_cleanup_signals];
const char *volatile temp_in_use = nullptr;

extern "C" void remove_temp_and_reraise(int sig)
{
  const int saved_errno = errno;
  if (const char *tmp = temp_in_use)
    unlink(tmp);
  temp_in_use = nullptr;
  for (int i = 0; i < n_cleanup_signals; i++)
    if (cleanup_signals[i] == sig)
      sigaction(sig, &saved_actions[i], nullptr);
  // Delivered once this handler returns, under the restored action.
  raise(sig);
  errno = saved_errno;
}

// Holds the three signals off while the temporary file is being made and
// named, or renamed, so that a signal finds either no file or a file the
// handler knows.
class temp_file_guard {
  sigset_t set;
  sigset_t old_mask;

  void block() { sigprocmask(SIG_BLOCK, &set, nullptr); }
  void unblock() { sigprocmask(SIG_SETMASK, &old_mask, nullptr); }

public:
  temp_file_guard()
  {
    sigemptyset(&set);
    for (int sig : cleanup_signals)
      sigaddset(&set, sig);
    sigprocmask(SIG_BLOCK, &set, &old_mask);
    for (int i = 0; i < n_cleanup_signals; i++) {
      struct sigaction cur;
      installed[i] = false;
      if (sigaction(cleanup_signals[i], nullptr, &cur) != 0 ||
          cur.sa_handler == SIG_IGN)
        continue; // an ignored signal stays ignored
      struct sigaction act = {};
      act.sa_handler = remove_temp_and_reraise;
      sigemptyset(&act.sa_mask);
      installed[i] =
          sigaction(cleanup_signals[i], &act, &saved_actions[i]) == 0;
    }
  }
  ~temp_file_guard()
  {
    block();
    temp_in_use = nullptr;
    for (int i = 0; i < n_cleanup_signals; i++)
      if (installed[i])
        sigaction(cleanup_signals[i], &saved_actions[i], nullptr);
    unblock();
  }
  temp_file_guard(const temp_file_guard &) = delete;
  temp_file_guard &operator=(const temp_file_guard &) = delete;

  // Makes the temporary file from the template, then lets signals in.
  int make(char *tmpl)
  {
    const int fd = mkstemp(tmpl);
    if (fd >= 0)
      temp_in_use = tmpl;
    unblock();
    return fd;
  }
  // Renames the file into place with signals held off: 0 or an errno.
  int rename_to(const char *tmpl, const std::string &target)
  {
    block();
    const int err = rename(tmpl, target.c_str()) == 0 ? 0 : errno;
    if (!err)
      temp_in_use = nullptr;
    return err;
  }
  void forget() { temp_in_use = nullptr; }
};

bool write_replacing(const std::string &path,
                     const std::vector<byte_span> &bytes, const char *what,
                     char *errmsg)
{
  // Replace the file a symbolic link points to, not the link; a dangling
  // link gets the file it names.
  std::string target;
  if (!resolve_links(path, target))
    return save_failed(errmsg, path, what, errno);
  struct stat st;
  const bool exists = stat(target.c_str(), &st) == 0;

  // A rename needs only the directory's permission: refuse, as an overwrite
  // would, a file that may not be written.
  if (exists && S_ISREG(st.st_mode) && access(target.c_str(), W_OK) != 0)
    return save_failed(errmsg, path, what, errno);

  const size_t slash = target.rfind('/');
  std::string dir = slash == std::string::npos ? "."
                    : slash == 0               ? "/"
                                               : target.substr(0, slash);
  std::string tmp = dir + (dir == "/" ? "" : "/") + ".quorlen-XXXXXX";
  std::vector<char> tmpl(tmp.begin(), tmp.end());
  tmpl.push_back('\0');
  temp_file_guard guard;
  int fd = guard.make(tmpl.data());
  if (fd < 0)
    return save_failed(errmsg, path, what, errno);

  // Give the new file what an overwritten one would keep: the old file's
  // mode and owner, or for a new file the usual mode under the umask.
  if (exists) {
    if (fchown(fd, st.st_uid, st.st_gid) != 0) {
      // Only a privileged user may give a file away; keep our ownership.
    }
    fchmod(fd, st.st_mode & 07777);
  }
  else {
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
  }

  int err = write_and_close(fd, bytes);
  if (!err)
    err = guard.rename_to(tmpl.data(), target);
  if (err) {
    unlink(tmpl.data());
    guard.forget();
    return save_failed(errmsg, path, what, err);
  }
  return true;
}

} // namespace

bool save_bytes_named(const std::string &path,
                      const std::vector<unsigned char> &bytes,
                      const char *what, char *errmsg)
{
  return save_spans_named(path, {{bytes.data(), bytes.size()}}, what, errmsg);
}

bool save_spans_named(const std::string &path,
                      const std::vector<byte_span> &bytes, const char *what,
                      char *errmsg)
{
  clear_msg(errmsg);
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) &&
      !S_ISDIR(st.st_mode))
    return write_in_place(path, bytes, what, errmsg);
  return write_replacing(path, bytes, what, errmsg);
}
