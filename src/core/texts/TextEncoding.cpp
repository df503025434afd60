/*
 * Converts through iconv into a buffer that grows on demand. The descriptor lives in a scoped
 * handle, and the caller's string receives the result only after the whole input has been
 * converted, so a failure leaves it empty.
 */
#include "core/texts/TextEncoding.h"

#include <iconv.h>

#include <cerrno>
#include <utility>

#include "core/values/Numbers.h"

namespace zelkor {

namespace {

// Closes the conversion descriptor on every path.
class IconvHandle {
public:
  // iconv_open takes the target encoding first, then the source.
  explicit IconvHandle(const std::string& from) : m_handle(iconv_open("UTF-8", from.c_str())) {}
  ~IconvHandle() {
    if (IsOpen())
      iconv_close(m_handle);
  }
  IconvHandle(const IconvHandle&) = delete;
  IconvHandle& operator=(const IconvHandle&) = delete;

  // iconv_open reports failure as -1, not as null.
  bool IsOpen() const { return m_handle != reinterpret_cast<iconv_t>(-1); }
  iconv_t Get() const { return m_handle; }

private:
  iconv_t m_handle;
};

} // namespace

bool ConvertToUtf8(std::string_view text, const std::string& encoding, std::string& utf8, std::string& error) {
  // Cleared before text is read, so text must not be a view of utf8.
  utf8.clear();
  IconvHandle converter(encoding);
  if (!converter.IsOpen()) {
    error = "unknown encoding '" + encoding + "'";
    return false;
  }
  // Each input byte of a single-byte encoding becomes at most 4 bytes.
  std::string output(text.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(text.data()); // iconv's interface is not const-correct
  size_t inLeft = text.size();
  char* out = output.data();
  size_t outLeft = output.size();
  while (inLeft > 0) {
    if (iconv(converter.Get(), &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1))
      continue;
    if (errno == E2BIG) {
      // The resize may move the buffer, so the write position is kept as an offset and the pointer
      // rebuilt from it. iconv has already advanced the input, and the loop resumes where it
      // stopped.
      size_t written = static_cast<size_t>(out - output.data());
      output.resize(output.size() * 2);
      out = output.data() + written;
      outLeft = output.size() - written;
      continue;
    }
    // iconv leaves the input at the sequence it could not convert, so the difference is its
    // 0-based offset: 10 bytes with 4 left reports byte 6. A sequence cut off at the end of the
    // text also comes here.
    error = "invalid " + encoding + " text at byte " + IntToString(static_cast<int32_t>(text.size() - inLeft));
    return false;
  }
  // Drops the unused tail of the buffer.
  output.resize(static_cast<size_t>(out - output.data()));
  utf8 = std::move(output);
  return true;
}

} // namespace zelkor
