// A text file read line by line or written as text, with the sharing of the
// system's files: an exclusive open fails while another process of the system
// has the file open, a shared one only while another holds it exclusively
// (advisory locks, so only the system's own processes are kept out). Lines are
// written with LF; reading accepts LF and CR LF.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace zelkor {

class CExtStdioFile {
public:
  enum class Mode {
    Read,        // an existing file
    CreateWrite, // created, or emptied when it exists
    Append,      // created when missing, contents kept, writes at the end
    CreateNew,   // created; fails when the file exists, which stays untouched
  };
  enum class Sharing { Exclusive, Shared };

  CExtStdioFile() = default;
  ~CExtStdioFile();
  CExtStdioFile(const CExtStdioFile&) = delete;
  CExtStdioFile& operator=(const CExtStdioFile&) = delete;

  // False when the file cannot be opened or another process holds it
  // against the requested sharing; the object then stays closed.
  [[nodiscard]] bool Open(std::string_view path, Mode mode, Sharing sharing = Sharing::Exclusive);
  // A read-only file holding these bytes (an anonymous temporary file): the
  // bytes-in entry of every reader, for tests and replaying saved inputs.
  // False when no temporary file can be made.
  [[nodiscard]] bool OpenBytes(std::string_view bytes);
  bool IsOpen() const { return m_file != nullptr; }
  // False when buffered text could not be written out (a full disk, say).
  bool Close();

  // Reads the next line into the buffer, at most size - 1 characters; a
  // longer line comes back in pieces and only the piece that ends the line
  // loses its line end. Null at the end of the file (or when size < 2).
  char* ReadLine(char* buffer, size_t size);
  // The next whole line without its line end; false at the end of the file
  // or on a read error (HadReadError tells them apart).
  [[nodiscard]] bool ReadString(std::string& line);
  // The same for a line of at most maxLength characters: a longer one ends
  // the read with false and HitLengthBound (what was read stays in `line`),
  // so that a file without line ends cannot take all memory.
  [[nodiscard]] bool ReadString(std::string& line, size_t maxLength);
  bool HadReadError() const { return m_readError; }
  bool HitLengthBound() const { return m_hitLengthBound; }

  // Buffered: a failure may only show at Flush or Close. False when the text
  // could not be written.
  [[nodiscard]] bool WriteString(std::string_view text);
  [[nodiscard]] bool Flush();

private:
  // The next character with CR LF read as LF; EOF at the end or on error.
  int ReadChar();

  std::FILE* m_file = nullptr;
  bool m_readError = false;
  bool m_hitLengthBound = false;
};

} // namespace zelkor
