// Operations on file names, paths, directories and text files. Both '/' and
// '\' are separators on input; paths built here use '/'. A backslash is read
// as a separator only when a text is used as a path on this machine, so the
// text operations keep the separators they are given. Nothing here keeps
// state or writes to the error log: callers report failures in their own
// words.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelkor {

constexpr bool IsPathSeparator(char c) { return c == '/' || c == '\\'; }

// At least two characters and ':' second, as "C:\x" (kept in texts that come
// from elsewhere; this machine has no drives).
constexpr bool HasDriveLetter(std::string_view path) { return path.size() >= 2 && path[1] == ':'; }

// The text as a path of this machine: every '\' becomes '/'.
std::string ToNativePath(std::string_view path);

// Texts (none touches the disk).

// Replaces the characters file names may not hold (':' '/' '\' '*' '|' '"' by
// '-', '>' by '}', '<' by '{', '?' by a blank). Always true.
bool MakeValidFileName(std::string& name);
// The text before the last '.', also when that '.' lies in a directory part.
std::string RemoveExtension(std::string_view path);
// The path followed by '/' unless it is empty or ends with a separator.
std::string AddTrailingSlash(std::string_view path);
// The directory holding the last component, a trailing separator ignored;
// "." when there is no separator after the first character; empty for an
// empty path or a lone separator.
std::string GetPathDirectory(std::string_view path);
// The last component, a trailing separator ignored.
std::string GetPathLastName(std::string_view path);
// The text before the last separator at position 1 or later; "." when none.
std::string GetFileDirectory(std::string_view path);
// The rest of the path after the base (which gets a trailing separator
// first); the path unchanged when it does not begin with the base. '/' and
// '\' match each other, letters must match exactly.
std::string StripBasePath(std::string_view path, std::string_view base);
// The text after the last separator; a leading "./" or ".\" is removed.
std::string GetPathFileName(std::string_view path);
// False for a path that begins with a separator or has a drive letter.
bool IsRelativePath(std::string_view path);
// The path made absolute against the base directory: "./" and one "../"
// prefix are resolved, a leading separator takes the base's drive, a network
// name or a path with a drive letter stays as it is.
std::string ResolvePath(std::string_view path, std::string_view base);

// The running program (from /proc/self/exe): its directory without a
// trailing separator, and its file name.
std::string GetProgramDirectory();
std::string GetProgramFileName();

// Disk operations.

// True when the file was deleted.
bool RemoveFile(std::string_view path);
// True for a file that can be opened for reading, false for a directory or a
// missing or unreadable file.
bool FileExists(std::string_view path);
// True when a file or directory of that name exists; the last component may
// hold the wildcards '*' and '?'.
bool PathExists(std::string_view path);
// Copies in blocks of 1 MB, creating or emptying the target. False when
// either file cannot be opened, either is locked by another writer of this
// system, both are the same file, or a read or write fails; a failed copy
// leaves whatever was written.
[[nodiscard]] bool CopyFileBuffered(std::string_view source, std::string_view target);
// Creates every missing directory of the path from the top down. False when
// the path is not a directory afterwards.
[[nodiscard]] bool CreateDirectoryPath(std::string_view path);

// Wildcard match of a file name: '*' any run of characters, '?' one
// character, and a pattern ending in ".*" also matches a name without a dot,
// so "*.*" matches every name. Letters match exactly, as the file system
// compares them.
bool MatchFileNamePattern(std::string_view name, std::string_view pattern);

// The names (without directory) of the matching entries that are not
// directories, sorted; symbolic links count as files and are never followed.
// Clears the array first. True when at least one was found.
bool ListFiles(std::string_view directory, std::string_view pattern, std::vector<std::string>& names);
// The names of the matching real subdirectories ("." and ".." excluded),
// sorted. Clears the array first. True when at least one was found.
bool ListSubdirectories(std::string_view directory, std::string_view pattern, std::vector<std::string>& names);
// Appends the full paths of all subdirectories below the directory, each
// followed at once by its own (pre-order). Always true.
bool ListSubdirectoriesRecursive(std::string_view directory, std::string_view pattern, std::vector<std::string>& paths);
// Deletes every file ListFiles lists. True when every deletion succeeded or
// there was nothing to delete.
bool DeleteFiles(std::string_view directory, std::string_view pattern);
// Removes the directory with everything in it, never following a symbolic
// link (a link is removed, not its target). True when every directory was
// removed; on failure whatever could be removed is gone.
bool RemoveDirectoryTree(std::string_view directory);

// Reads a text file opened without sharing and appends its lines, without
// their line ends (LF or CR LF), to the array (not cleared first). False when
// it cannot be opened or a read fails; the lines read so far stay.
[[nodiscard]] bool ReadTextFileLines(std::string_view path, std::vector<std::string>& lines);
// The same with the file opened shared, so other processes may read and write
// it meanwhile.
[[nodiscard]] bool ReadTextFileLinesShared(std::string_view path, std::vector<std::string>& lines);
// How a read of a file whose lines may take at most maxBytes of memory
// (each line its text and its string object) ended: a larger file, or one
// that never ends (a device, a sparse file without line ends), is TooLarge,
// with the lines read so far.
enum class BoundedRead { Read, Unreadable, TooLarge };
// ReadTextFileLines within such a bound.
[[nodiscard]] BoundedRead ReadTextFileLinesBounded(std::string_view path, std::vector<std::string>& lines,
                                                   size_t maxBytes);
// ReadTextFileLinesShared within such a bound.
[[nodiscard]] BoundedRead ReadTextFileLinesSharedBounded(std::string_view path, std::vector<std::string>& lines,
                                                         size_t maxBytes);
// Creates or empties the file and writes every line followed by LF (an empty
// array gives an empty file). False when the file cannot be created or a
// write fails; the file is closed in every case.
[[nodiscard]] bool WriteTextFileLines(std::string_view path, const std::vector<std::string>& lines);

} // namespace zelkor
