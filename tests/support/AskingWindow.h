// A window for calls that may ask the user: any handle stands for a window
// that can show the reason.
#pragma once

namespace zelkor {
class WindowContext;
}

namespace zelkor::test {

inline const WindowContext* AskingWindow() {
  static const char window = 0;
  return reinterpret_cast<const WindowContext*>(&window);
}

} // namespace zelkor::test
