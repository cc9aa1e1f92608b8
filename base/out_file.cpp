#include "base/out_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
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

// Writes all of bytes to fd and closes it: 0, or the errno of the first
// failure.
int write_and_close(int fd, const std::vector<unsigned char> &bytes)
{
  int err = 0;
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t w = write(fd, bytes.data() + done, bytes.size() - done);
    if (w >= 0)
      done += static_cast<size_t>(w);
    else if (errno != EINTR) {
      err = errno;
      break;
    }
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
                    const std::vector<unsigned char> &bytes, const char *what,
                    char *errmsg)
{
  int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0)
    return save_failed(errmsg, path, what, errno);
  if (int err = write_and_close(fd, bytes))
    return save_failed(errmsg, path, what, err);
  return true;
}

bool write_replacing(const std::string &path,
                     const std::vector<unsigned char> &bytes, const char *what,
                    char *errmsg)
{
  // Replace the file a symbolic link points to, not the link.
  std::string target = path;
  struct stat st;
  const bool exists = stat(path.c_str(), &st) == 0;
  struct stat lst;
  if (exists && lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
    if (char *real = realpath(path.c_str(), nullptr)) {
      target = real;
      free(real);
    }
  }

  // A rename needs only the directory's permission: refuse, as an overwrite
  // would, a file that may not be written.
  if (exists && S_ISREG(st.st_mode) && access(target.c_str(), W_OK) != 0)
    return save_failed(errmsg, path, what, errno);

  const size_t slash = target.rfind('/');
  std::string dir = slash == std::string::npos ? "."
                    : slash == 0               ? "/"
                                               : target.substr(0, slash);
  const std::string leaf =
      slash == std::string::npos ? target : target.substr(slash + 1);
  std::string tmp = dir + (dir == "/" ? "" : "/") + "." + leaf + ".XXXXXX";
  std::vector<char> tmpl(tmp.begin(), tmp.end());
  tmpl.push_back('\0');
  int fd = mkstemp(tmpl.data());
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
  if (!err && rename(tmpl.data(), target.c_str()) != 0)
    err = errno;
  if (err) {
    unlink(tmpl.data());
    return save_failed(errmsg, path, what, err);
  }
  return true;
}

} // namespace

bool save_bytes_named(const std::string &path,
                      const std::vector<unsigned char> &bytes,
                      const char *what, char *errmsg)
{
  clear_msg(errmsg);
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) &&
      !S_ISDIR(st.st_mode))
    return write_in_place(path, bytes, what, errmsg);
  return write_replacing(path, bytes, what, errmsg);
}
