/*
 * Settles file sharing on a raw descriptor before any buffering starts: the descriptor is opened,
 * locked with flock, emptied if the mode asks for it, and only then wrapped in a stdio stream.
 * Reading passes through one character reader that folds CR LF into LF and notes stream errors for
 * the line readers above it. Writing goes into the stream's buffer, so Close has a result worth
 * checking. Closing the stream also closes the descriptor, which gives up the lock.
 */
#include "core/files/CExtStdioFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "core/files/FilePaths.h"

namespace zelkor {
namespace {

struct ModeFlags {
  int openFlags;
  const char* streamMode;
};

// CreateWrite carries no O_TRUNC, because Open empties the file itself once the lock is held; the
// "w" given to fdopen does not truncate.
ModeFlags FlagsFor(CExtStdioFile::Mode mode) {
  switch (mode) {
    case CExtStdioFile::Mode::Read: return {O_RDONLY, "r"};
    case CExtStdioFile::Mode::CreateWrite: return {O_WRONLY | O_CREAT, "w"};
    case CExtStdioFile::Mode::Append: return {O_WRONLY | O_CREAT | O_APPEND, "a"};
    case CExtStdioFile::Mode::CreateNew: return {O_WRONLY | O_CREAT | O_EXCL, "w"};
  }
  return {O_RDONLY, "r"};
}

} // namespace

CExtStdioFile::~CExtStdioFile() {
  Close(); // an owner that cares about the result closes first
}

bool CExtStdioFile::Open(std::string_view path, Mode mode, Sharing sharing) {
  if (IsOpen() && !Close())
    return false;
  m_readError = false;
  ModeFlags flags = FlagsFor(mode);
  int fd = ::open(ToNativePath(path).c_str(), flags.openFlags | O_CLOEXEC, 0666);
  if (fd < 0)
    return false;
  int lock = sharing == Sharing::Exclusive ? LOCK_EX : LOCK_SH;
  // The file is emptied only after the lock is held, so a refused open never
  // destroys the contents another process is using.
  bool ready = ::flock(fd, lock | LOCK_NB) == 0 && (mode != Mode::CreateWrite || ::ftruncate(fd, 0) == 0);
  if (ready)
    m_file = ::fdopen(fd, flags.streamMode);
  // A null stream here means the lock, the truncation or fdopen failed. No stream owns the
  // descriptor yet, so it must be closed by hand.
  if (m_file == nullptr) {
    ::close(fd);
    return false;
  }
  return true;
}

bool CExtStdioFile::OpenBytes(std::string_view bytes) {
  if (IsOpen() && !Close())
    return false;
  m_readError = false;
  m_file = std::tmpfile();
  if (m_file == nullptr)
    return false;
  if (std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size() || std::fseek(m_file, 0, SEEK_SET) != 0) {
    Close();
    return false;
  }
  return true;
}

bool CExtStdioFile::Close() {
  if (m_file == nullptr)
    return true;
  bool written = std::fclose(m_file) == 0;
  m_file = nullptr;
  return written;
}

int CExtStdioFile::ReadChar() {
  int c = std::getc(m_file);
  if (c == '\r') {
    int next = std::getc(m_file);
    if (next == '\n')
      return '\n';
    // A CR without LF stays in the text, and the character after it is put back for the next call.
    if (next != EOF)
      std::ungetc(next, m_file);
  }
  if (c == EOF && std::ferror(m_file))
    m_readError = true;
  return c;
}

char* CExtStdioFile::ReadLine(char* buffer, size_t size) {
  if (m_file == nullptr || size < 2)
    return nullptr;
  size_t length = 0;
  while (length + 1 < size) {
    int c = ReadChar();
    if (c == EOF)
      break;
    buffer[length++] = static_cast<char>(c);
    if (c == '\n')
      break;
  }
  if (length == 0)
    return nullptr;
  // A line that exactly fills the buffer leaves its LF for the next call: with size 4, "abc" and
  // LF come back as "abc" and then an empty string.
  if (buffer[length - 1] == '\n')
    --length;
  buffer[length] = '\0';
  return buffer;
}

bool CExtStdioFile::ReadString(std::string& line) { return ReadString(line, std::string::npos); }

bool CExtStdioFile::ReadString(std::string& line, size_t maxLength) {
  line.clear();
  if (m_file == nullptr)
    return false;
  int c = ReadChar();
  if (c == EOF)
    return false;
  while (c != EOF && c != '\n') {
    // The bound is tested before appending, so maxLength 3 accepts "abc" and refuses "abcd", whose
    // 'd' has by then been consumed.
    if (line.size() >= maxLength) {
      m_hitLengthBound = true;
      return false;
    }
    line += static_cast<char>(c);
    c = ReadChar();
  }
  // A last line without a line end still counts as read; one cut short by a read error does not.
  return !m_readError;
}

bool CExtStdioFile::WriteString(std::string_view text) {
  if (m_file == nullptr)
    return false;
  return std::fwrite(text.data(), 1, text.size(), m_file) == text.size();
}

bool CExtStdioFile::Flush() { return m_file != nullptr && std::fflush(m_file) == 0; }

} // namespace zelkor
