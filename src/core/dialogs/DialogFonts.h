// The shared font settings of the dialogs and the arithmetic on them: font
// heights from point sizes at the screen's resolution, and the re-sizing of a
// dialog template's font by the user's dialog-font settings. Nothing is drawn;
// the results are the values a window would be made with.
#pragma once

#include <cstdint>
#include <string>

namespace zelkor {

// The icon-title font of a headless system: the point size the dialog zoom is
// calibrated against, so font scaling leaves the zoom as configured.
inline constexpr int32_t kIconTitleFontPoints = 9;
// The font of every dialog template of the resources.
inline constexpr const char* kTemplateFontName = "MS Sans Serif";
inline constexpr int32_t kTemplateFontPoints = 8;

struct DialogFontSettings {
  // Vertical dots per inch of the screen.
  int32_t m_screenDpi = 96;
  double m_zoomFactor = 1.0;
  bool m_fontScaling = false;
  std::string m_fontName = "Microsoft Sans Serif";
};

// The (negative) font height in pixels of a point size: -points * r / 72
// rounded to the nearest pixel, where r is the screen resolution, or with
// font scaling on the resolution times the zoom, truncated.
int32_t FontHeightFromPoints(const DialogFontSettings& settings, int16_t points);

// Switches font scaling on and multiplies the zoom by the icon-title font's
// point size divided by 9.
void EnableFontScaling(DialogFontSettings& settings, int32_t iconTitlePoints = kIconTitleFontPoints);

// A template's font as the dialog-font settings want it: the dialog font name
// and the size times the zoom, rounded half away from zero. Always true.
bool AdjustTemplateFont(const DialogFontSettings& settings, std::string& faceName, int32_t& points);

} // namespace zelkor
