/*
 * Computes dialog font sizes from DialogFontSettings. EnableFontScaling changes the settings that
 * the other two functions read.
 */
#include "core/dialogs/DialogFonts.h"

#include "core/values/Numbers.h"

namespace zelkor {

int32_t FontHeightFromPoints(const DialogFontSettings& settings, int16_t points) {
  int32_t resolution = settings.m_screenDpi;
  if (settings.m_fontScaling)
    resolution = static_cast<int32_t>(settings.m_screenDpi * settings.m_zoomFactor);
  // 8 points at 96 dpi give -11; with scaling on and a zoom of 1.25 the resolution is 120 and the
  // result -13.
  return -MulDiv(points, resolution, 72);
}

void EnableFontScaling(DialogFontSettings& settings, int32_t iconTitlePoints) {
  settings.m_fontScaling = true;
  // Repeated calls multiply the zoom again.
  settings.m_zoomFactor *= iconTitlePoints / 9.0;
}

bool AdjustTemplateFont(const DialogFontSettings& settings, std::string& faceName, int32_t& points) {
  faceName = settings.m_fontName;
  points = RoundToInt(points * settings.m_zoomFactor);
  return true;
}

} // namespace zelkor
