/*
 * Handles paths first as text and then as files. The text functions split, join and resolve paths
 * without touching the disk, and paths are turned to forward slashes only when they are handed to
 * a system call. Listing, wildcard lookup and tree removal all rest on one sorted directory scan
 * and one name matcher. Copying locks both files without waiting, and the line readers and the
 * writer get the same kind of lock through CExtStdioFile. Failures come back as return values.
 */
#include "core/files/FilePaths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <utility>

#include "core/files/CExtStdioFile.h"

namespace zelkor {
namespace {

struct CharReplacement {
  char from;
  char to;
};

// No replacement character may also stand in the left column: MakeValidFileName goes on through
// the table after a hit, so such a character would be replaced twice.
constexpr CharReplacement kFileNameCleaning[] = {
    {':', '-'}, {'/', '-'}, {'\\', '-'}, {'>', '}'}, {'<', '{'}, {'?', ' '}, {'*', '-'}, {'|', '-'}, {'"', '-'},
};

constexpr size_t kCopyBlockSize = 1048576;

bool StartsWithDotSlash(std::string_view path) {
  return path.size() >= 2 && path[0] == '.' && IsPathSeparator(path[1]);
}

bool StartsWithDotDotSlash(std::string_view path) {
  return path.size() >= 3 && path[0] == '.' && path[1] == '.' && IsPathSeparator(path[2]);
}

bool HasWildcard(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

// Closes the descriptor when it goes out of scope.
class FileDescriptor {
public:
  explicit FileDescriptor(int fd) : m_fd(fd) {}
  ~FileDescriptor() {
    if (m_fd >= 0)
      ::close(m_fd);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int Get() const { return m_fd; }
  bool IsOpen() const { return m_fd >= 0; }

private:
  int m_fd;
};

// Opens the file and takes an exclusive lock without waiting: another process
// of the system that has it open makes this fail, as an open without sharing.
int OpenExclusive(const std::string& nativePath, int flags) {
  int fd = ::open(nativePath.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0)
    return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// A short write is not a failure; the loop moves past what was taken and writes the rest.
bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// Calls the visitor with the name of every entry of the directory but "." and
// "..", and whether it is a real directory (a symbolic link never is).
void ForEachEntry(std::string_view directory, const std::function<void(const std::string&, bool)>& visit) {
  std::string native = ToNativePath(directory.empty() ? std::string_view(".") : directory);
  DIR* dir = ::opendir(native.c_str());
  // A directory that cannot be opened yields no visits, so callers see it as an empty one.
  if (dir == nullptr)
    return;
  // The names are collected and the directory closed before the first visit, so a visitor may
  // change the directory or scan others. Sorting makes the order independent of what readdir
  // delivers.
  std::vector<std::pair<std::string, bool>> entries;
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..")
      continue;
    struct stat info {};
    // An entry whose status cannot be read is reported as no directory, so it is never descended
    // into.
    bool isDirectory = ::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode);
    entries.emplace_back(std::move(name), isDirectory);
  }
  ::closedir(dir);
  std::sort(entries.begin(), entries.end());
  for (const auto& [name, isDirectory] : entries)
    visit(name, isDirectory);
}

// Matches greedily and remembers only the last star. On a mismatch that star swallows one more
// character and matching resumes right after it. For "abcbd" against "a*bd", the first 'b' fits
// but 'c' is not 'd', so the star grows to "b" and then "bc", after which "bd" fits. The
// comparison is case-sensitive.
bool MatchWildcards(std::string_view name, std::string_view pattern) {
  size_t n = 0;
  size_t p = 0;
  size_t starPattern = std::string_view::npos;
  size_t starName = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starPattern = p++;
      starName = n;
    } else if (starPattern != std::string_view::npos) {
      p = starPattern + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  // Stars left over at the end match nothing, so "abc" fits "abc*".
  while (p < pattern.size() && pattern[p] == '*')
    ++p;
  return p == pattern.size();
}

std::string JoinPath(std::string_view directory, std::string_view name) {
  return AddTrailingSlash(directory) + std::string(name);
}

} // namespace

std::string ToNativePath(std::string_view path) {
  std::string native(path);
  std::replace(native.begin(), native.end(), '\\', '/');
  return native;
}

// Takes a bare name, not a path, since separators are replaced too: "a/b:c" becomes "a-b-c".
bool MakeValidFileName(std::string& name) {
  for (char& c : name) {
    for (const CharReplacement& replacement : kFileNameCleaning) {
      if (c == replacement.from)
        c = replacement.to;
    }
  }
  return true;
}

// Without a dot, rfind gives npos and substr keeps the whole text.
std::string RemoveExtension(std::string_view path) { return std::string(path.substr(0, path.rfind('.'))); }

std::string AddTrailingSlash(std::string_view path) {
  std::string result(path);
  // An empty path stays empty, so that joining it with a name gives a relative name and not one at
  // the root.
  if (!result.empty() && !IsPathSeparator(result.back()))
    result += '/';
  return result;
}

// Gives the parent of a file or directory. One trailing separator is ignored, so "a/b/" gives "a".
// A separator at index 0 is not looked at, so "/a" gives ".", which CreateDirectoryPath takes as
// the end of its climb.
std::string GetPathDirectory(std::string_view path) {
  if (path.empty())
    return {};
  if (path.size() == 1 && IsPathSeparator(path[0]))
    return {};
  size_t start = path.size() - 1;
  if (IsPathSeparator(path[start]))
    --start;
  for (size_t i = start; i >= 1; --i) {
    if (IsPathSeparator(path[i]))
      return std::string(path.substr(0, i));
  }
  return ".";
}

// One trailing separator is skipped, so "a/b/" and "a/b" both give "b".
std::string GetPathLastName(std::string_view path) {
  size_t end = path.size();
  if (end > 0 && IsPathSeparator(path[end - 1]))
    --end;
  size_t begin = end;
  while (begin > 0 && !IsPathSeparator(path[begin - 1]))
    --begin;
  return std::string(path.substr(begin, end - begin));
}

// Unlike GetPathDirectory, this treats a trailing separator as the split point: "a/b/" gives
// "a/b". The loop condition tests before it decrements, so the index runs from the last character
// down to 1 and an empty path is left alone.
std::string GetFileDirectory(std::string_view path) {
  for (size_t i = path.size(); i-- > 1;) {
    if (IsPathSeparator(path[i]))
      return std::string(path.substr(0, i));
  }
  return ".";
}

// Returns the path unchanged when it does not lie below the base. The separator added to the base
// keeps "/ab/c" from being taken as lying in "/a". Either kind of separator matches the other.
std::string StripBasePath(std::string_view path, std::string_view base) {
  std::string prefix = AddTrailingSlash(base);
  if (path.size() < prefix.size())
    return std::string(path);
  for (size_t i = 0; i < prefix.size(); ++i) {
    bool same = path[i] == prefix[i] || (IsPathSeparator(path[i]) && IsPathSeparator(prefix[i]));
    if (!same)
      return std::string(path);
  }
  return std::string(path.substr(prefix.size()));
}

// For a name without a separator the directory is ".", whose prefix "./" does not match, so the
// name comes back whole.
std::string GetPathFileName(std::string_view path) { return StripBasePath(path, GetFileDirectory(path)); }

bool IsRelativePath(std::string_view path) {
  if (path.empty())
    return true;
  return !IsPathSeparator(path[0]) && !HasDriveLetter(path);
}

// An empty path gives the base itself. Only one leading "./" or "../" is resolved, and any further
// ones stay in the text: "../x" on "a/b" gives "a/x", while "../../x" gives "a/../x".
std::string ResolvePath(std::string_view path, std::string_view base) {
  if (path.empty())
    return base.empty() ? std::string("./") : AddTrailingSlash(base);
  if (StartsWithDotSlash(path))
    return AddTrailingSlash(base) + std::string(path.substr(2));
  if (StartsWithDotDotSlash(path))
    return AddTrailingSlash(GetPathDirectory(base)) + std::string(path.substr(3));
  if (IsPathSeparator(path[0])) {
    // A rooted path takes over the drive of the base, so "\x" on "C:\dir" gives "C:\x". Two
    // leading separators mark a network name, which stays as it is.
    bool networkName = path.size() > 2 && IsPathSeparator(path[1]);
    if (!networkName && HasDriveLetter(base))
      return std::string(base.substr(0, 2)) + std::string(path);
    return std::string(path);
  }
  if (HasDriveLetter(path))
    return std::string(path);
  return (base.empty() ? std::string("./") : AddTrailingSlash(base)) + std::string(path);
}

namespace {
std::string ProgramFullName() {
  char buffer[4096];
  // readlink writes no terminating zero, so the string is built from the returned length. On
  // failure the name is empty, and GetProgramDirectory then gives ".".
  ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0)
    return {};
  return std::string(buffer, static_cast<size_t>(length));
}
} // namespace

std::string GetProgramDirectory() { return GetFileDirectory(ProgramFullName()); }

std::string GetProgramFileName() { return GetPathFileName(ProgramFullName()); }

bool RemoveFile(std::string_view path) { return ::unlink(ToNativePath(path).c_str()) == 0; }

// Opens the file for reading, so a file this process may not read counts as missing, and so does a
// directory. PathExists only asks for the entry itself and accepts both.
bool FileExists(std::string_view path) {
  FileDescriptor fd(::open(ToNativePath(path).c_str(), O_RDONLY | O_CLOEXEC));
  struct stat info {};
  return fd.IsOpen() && ::fstat(fd.Get(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool PathExists(std::string_view path) {
  if (!path.empty() && IsPathSeparator(path.back()))
    path.remove_suffix(1);
  if (path.empty())
    return false;
  if (path.size() == 2 && HasDriveLetter(path))
    return false; // this machine has no drive letters
  std::string lastName = GetPathLastName(path);
  if (!HasWildcard(lastName)) {
    struct stat info {};
    // lstat does not follow links, so a symbolic link counts as existing even when its target is
    // gone.
    return ::lstat(ToNativePath(path).c_str(), &info) == 0;
  }
  std::string directory =
      path.size() > lastName.size() ? std::string(path.substr(0, path.size() - lastName.size())) : std::string(".");
  bool found = false;
  ForEachEntry(directory,
               [&](const std::string& name, bool) { found = found || MatchFileNamePattern(name, lastName); });
  return found;
}

bool CopyFileBuffered(std::string_view source, std::string_view target) {
  // Both locks are held until the function returns, so no other process that takes them can change
  // either file during the copy.
  FileDescriptor in(OpenExclusive(ToNativePath(source), O_RDONLY));
  if (!in.IsOpen())
    return false;
  // Opened without truncating: when the target is the source itself, its
  // lock fails and the source is left intact.
  FileDescriptor out(OpenExclusive(ToNativePath(target), O_WRONLY | O_CREAT));
  if (!out.IsOpen() || ::ftruncate(out.Get(), 0) != 0)
    return false;
  std::vector<char> buffer(kCopyBlockSize);
  for (;;) {
    ssize_t got = ::read(in.Get(), buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR)
      continue;
    // The target has already been emptied, so a failure from here on can leave a partial copy
    // behind; after false the caller must not use the target.
    if (got < 0)
      return false;
    if (got == 0)
      return true;
    if (!WriteAll(out.Get(), buffer.data(), static_cast<size_t>(got)))
      return false;
  }
}

bool CreateDirectoryPath(std::string_view path) {
  auto isTop = [](const std::string& parent) {
    return parent.empty() || parent == "." || (parent.size() == 2 && HasDriveLetter(parent));
  };
  std::vector<std::string> chain;
  // Collects the path and its parents, deepest first: "/a/b" gives "/a/b" and "/a", then "." ends
  // the loop. The directories are then made in reverse, because mkdir needs the parent to exist.
  for (std::string current(path); !isTop(current); current = GetPathDirectory(current))
    chain.push_back(current);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    ::mkdir(ToNativePath(*it).c_str(), 0777); // an existing one is fine; the end result decides
  struct stat info {};
  return ::stat(ToNativePath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A final ".*" also matches names without any dot, so "*.*" matches "README" and "log.*" matches
// "log". RemoveDirectoryTree relies on this to empty a directory with "*.*".
bool MatchFileNamePattern(std::string_view name, std::string_view pattern) {
  if (MatchWildcards(name, pattern))
    return true;
  bool endsWithDotStar = pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*";
  return endsWithDotStar && name.find('.') == std::string_view::npos &&
         MatchWildcards(name, pattern.substr(0, pattern.size() - 2));
}

// False means that no name matched, which includes a directory that could not be opened. Symbolic
// links to directories are listed here as files, so DeleteFiles unlinks the link and leaves its
// target alone.
bool ListFiles(std::string_view directory, std::string_view pattern, std::vector<std::string>& names) {
  names.clear();
  ForEachEntry(directory, [&](const std::string& name, bool isDirectory) {
    if (!isDirectory && MatchFileNamePattern(name, pattern))
      names.push_back(name);
  });
  return !names.empty();
}

bool ListSubdirectories(std::string_view directory, std::string_view pattern, std::vector<std::string>& names) {
  names.clear();
  ForEachEntry(directory, [&](const std::string& name, bool isDirectory) {
    if (isDirectory && MatchFileNamePattern(name, pattern))
      names.push_back(name);
  });
  return !names.empty();
}

// Appends to paths without clearing it, because the recursion collects into the same vector. Each
// directory is added before those below it, an order RemoveDirectoryTree depends on. Symbolic
// links are not followed, so a link back to a parent cannot cause endless recursion.
bool ListSubdirectoriesRecursive(std::string_view directory, std::string_view pattern,
                                 std::vector<std::string>& paths) {
  std::vector<std::string> names;
  ListSubdirectories(directory, pattern, names);
  for (const std::string& name : names) {
    std::string path = JoinPath(directory, name);
    paths.push_back(path);
    ListSubdirectoriesRecursive(path, pattern, paths);
  }
  return true;
}

bool DeleteFiles(std::string_view directory, std::string_view pattern) {
  std::vector<std::string> names;
  ListFiles(directory, pattern, names);
  bool allDeleted = true;
  // RemoveFile stands left of the && so that the remaining files are still tried after one fails.
  // With no matching file the result is true.
  for (const std::string& name : names)
    allDeleted = RemoveFile(JoinPath(directory, name)) && allDeleted;
  return allDeleted;
}

bool RemoveDirectoryTree(std::string_view directory) {
  struct stat info {};
  if (::lstat(ToNativePath(directory).c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    return false; // missing, a file, or a symbolic link whose target must not be touched
  // The top directory first, so that in reverse each one comes after every
  // directory below it.
  std::vector<std::string> directories = {std::string(directory)};
  ListSubdirectoriesRecursive(directory, "*", directories);
  bool allRemoved = true;
  for (auto it = directories.rbegin(); it != directories.rend(); ++it) {
    // The result can be ignored: a file that stays behind makes the rmdir below fail, and that is
    // counted.
    DeleteFiles(*it, "*.*");
    allRemoved = ::rmdir(ToNativePath(*it).c_str()) == 0 && allRemoved;
  }
  return allRemoved;
}

namespace {
// Appends to lines and does not clear it; lines read before a failure or before the limit stay
// there. Without maxBytes the budget stays at npos and no line is refused.
BoundedRead ReadLinesWithSharing(std::string_view path, CExtStdioFile::Sharing sharing, std::vector<std::string>& lines,
                                 size_t maxBytes = std::string::npos) {
  CExtStdioFile file;
  if (!file.Open(path, CExtStdioFile::Mode::Read, sharing))
    return BoundedRead::Unreadable;
  std::string line;
  size_t budget = maxBytes;
  // The remaining budget also caps the length of the next line, so one huge line is stopped while
  // it is being read.
  while (file.ReadString(line, budget)) {
    // Each line is charged for its string object as well, so many empty lines use up the budget
    // too. If that object takes 32 bytes and maxBytes is 100, a line of 10 characters costs 42 and
    // leaves 58; a following line of 30 costs 62 and gives TooLarge.
    const size_t cost = line.size() + sizeof(std::string);
    if (maxBytes != std::string::npos) {
      if (cost > budget)
        return BoundedRead::TooLarge;
      budget -= cost;
    }
    lines.push_back(line);
  }
  // ReadString returns false for the end of the file, an error and an overlong line alike, so the
  // flags decide which it was.
  if (file.HadReadError())
    return BoundedRead::Unreadable;
  return file.HitLengthBound() ? BoundedRead::TooLarge : BoundedRead::Read;
}

} // namespace

bool ReadTextFileLines(std::string_view path, std::vector<std::string>& lines) {
  return ReadLinesWithSharing(path, CExtStdioFile::Sharing::Exclusive, lines) == BoundedRead::Read;
}

bool ReadTextFileLinesShared(std::string_view path, std::vector<std::string>& lines) {
  return ReadLinesWithSharing(path, CExtStdioFile::Sharing::Shared, lines) == BoundedRead::Read;
}

BoundedRead ReadTextFileLinesBounded(std::string_view path, std::vector<std::string>& lines, size_t maxBytes) {
  return ReadLinesWithSharing(path, CExtStdioFile::Sharing::Exclusive, lines, maxBytes);
}

BoundedRead ReadTextFileLinesSharedBounded(std::string_view path, std::vector<std::string>& lines, size_t maxBytes) {
  return ReadLinesWithSharing(path, CExtStdioFile::Sharing::Shared, lines, maxBytes);
}

// Every line gets an LF, the last one included, and an empty list leaves an empty file. The old
// contents are gone once Open succeeds, so a later failure does not bring them back.
bool WriteTextFileLines(std::string_view path, const std::vector<std::string>& lines) {
  CExtStdioFile file;
  if (!file.Open(path, CExtStdioFile::Mode::CreateWrite))
    return false;
  bool written = true;
  for (const std::string& line : lines) {
    if (!file.WriteString(line) || !file.WriteString("\n")) {
      written = false;
      break;
    }
  }
  // Close is called first so that it runs after a failed write too, and its result counts because
  // buffered text may fail only then.
  return file.Close() && written;
}

} // namespace zelkor
