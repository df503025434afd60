/*
 * Checks the font arithmetic of the dialogs, from plain MulDiv through point sizes and zoom to a
 * dialog made with the result. The arithmetic tests pass their own settings to the functions,
 * while the dialog test changes the settings held by the ProcessContext, which take effect when
 * the dialog is created. The last test follows the nesting count of the wait cursor.
 */
#include "core/dialogs/DialogFonts.h"

#include <gtest/gtest.h>

#include <string>

#include "core/dialogs/CNestedWaitCursor.h"
#include "core/dialogs/CWaitDlg.h"
#include "core/values/Numbers.h"
#include "core/process/ProcessContext.h"

namespace zelkor {
namespace {

TEST(DialogFontsTest, MulDivRoundsHalfAwayFromZero) {
  struct Case {
    int32_t number, numerator, denominator, result;
  };
  // 8 * 96 / 72 is 10.67 and gives 11. A zero denominator or a result outside int32_t gives -1:
  // 65536 * 65536 / 2 is 2147483648, one too many. The last row fits although its product does
  // not, so the product must be formed in a wider type.
  const Case cases[] = {
      {8, 96, 72, 11},
      {8, 115, 72, 13},
      {3, 1, 2, 2},
      {-3, 1, 2, -2},
      {3, -1, 2, -2},
      {3, 1, -2, -2},
      {-3, -1, -2, -2},
      {1, 1, 3, 0},
      {5, 7, 0, -1},
      {65536, 65536, 1, -1},
      {-65536, 65536, 1, -1},
      {65536, 65536, 2, -1},
      {46341, 46341, 2, 1073744141},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::to_string(test.number) + " * " + std::to_string(test.numerator) + " / " +
                 std::to_string(test.denominator));
    EXPECT_EQ(MulDiv(test.number, test.numerator, test.denominator), test.result);
  }
}

TEST(DialogFontsTest, FontHeightFromPointsAtTheScreenResolution) {
  struct Case {
    int32_t dpi;
    bool scaling;
    double zoom;
    int16_t points;
    int32_t height;
  };
  // The height is minus points * dpi / 72, rounded: 9 points at 96 dpi give -12. With scaling on,
  // 144 dpi * 1.5 is 216, and 10 points give -30.
  const Case cases[] = {
      {96, false, 1.2, 8, -11}, // the zoom counts only with scaling on
      {96, true, 1.2, 8, -13},  // 96 x 1.2 is 115 after truncation
      {96, true, 1.0, 8, -11},  {120, false, 1.0, 8, -13}, {96, false, 1.0, 9, -12},
      {96, false, 1.0, 0, 0},   {144, true, 1.5, 10, -30},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::to_string(test.dpi) + " dpi, " + std::to_string(test.points) + " points");
    DialogFontSettings settings;
    settings.m_screenDpi = test.dpi;
    settings.m_fontScaling = test.scaling;
    settings.m_zoomFactor = test.zoom;
    EXPECT_EQ(FontHeightFromPoints(settings, test.points), test.height);
  }
}

TEST(DialogFontsTest, ScalingMultipliesTheZoomByTheIconTitleFont) {
  DialogFontSettings settings;
  settings.m_zoomFactor = 1.2;
  EnableFontScaling(settings);
  EXPECT_TRUE(settings.m_fontScaling);
  EXPECT_DOUBLE_EQ(settings.m_zoomFactor, 1.2);
  // The size counts against 9 points and multiplies the zoom already set: 1.2 * 12 / 9 is 1.6.
  // Repeated calls therefore compound.
  EnableFontScaling(settings, 12);
  EXPECT_DOUBLE_EQ(settings.m_zoomFactor, 1.6);
}

TEST(DialogFontsTest, TemplateFontTakesTheDialogFontAndTheZoom) {
  struct Case {
    double zoom;
    int32_t points;
    int32_t adjusted;
  };
  // 8 x 1.2 = 9.6 and 9 x 1.25 = 11.25; a half rounds away from zero.
  const Case cases[] = {{1.2, 8, 10}, {1.25, 9, 11}, {1.25, 10, 13}, {0.5, 9, 5}, {1.0, 8, 8}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.zoom);
    DialogFontSettings settings;
    settings.m_fontName = "MS Shell Dlg";
    settings.m_zoomFactor = test.zoom;
    std::string face = "MS Sans Serif";
    int32_t points = test.points;
    // Face and points are changed in place, so each round starts from fresh copies.
    EXPECT_TRUE(AdjustTemplateFont(settings, face, points));
    EXPECT_EQ(face, "MS Shell Dlg");
    EXPECT_EQ(points, test.adjusted);
  }
}

TEST(DialogFontsTest, DialogsAreMadeWithTheScaledFontOnlyWhileScalingIsOn) {
  ProcessObjectMaker maker;
  ProcessContext context(maker);
  HeadlessDialogHooks quiet;
  quiet.printLine = [](std::string_view) {};
  quiet.catchSignals = false;
  for (bool scaling : {false, true}) {
    SCOPED_TRACE(scaling);
    DialogFontSettings& settings = context.FontSettings();
    // Back to the defaults in each round, so that nothing carries over from the one before.
    settings = DialogFontSettings();
    settings.m_fontName = "MS Shell Dlg";
    settings.m_zoomFactor = 1.2;
    if (scaling)
      EnableFontScaling(settings);
    CWaitDlg dialog(kWaitDlgTemplate, 0, quiet);
    ASSERT_TRUE(dialog.CreateModeless(nullptr));
    // With scaling off, the name and zoom set above are ignored and the template's font stays.
    // With it on, 8 * 1.2 is 9.6, shown as 10 points.
    EXPECT_EQ(dialog.GetFontName(), scaling ? "MS Shell Dlg" : "MS Sans Serif");
    EXPECT_EQ(dialog.GetFontPoints(), scaling ? 10 : 8);
  }
}

TEST(DialogFontsTest, NestedWaitCursorEndsWithTheOutermostScope) {
  ASSERT_FALSE(CNestedWaitCursor::IsShown());
  {
    CNestedWaitCursor outer;
    EXPECT_EQ(CNestedWaitCursor::GetNesting(), 1);
    {
      CNestedWaitCursor inner;
      EXPECT_EQ(CNestedWaitCursor::GetNesting(), 2);
    }
    // The end of the inner scope lowers the count from 2 to 1, so the cursor stays until the outer
    // scope ends.
    EXPECT_TRUE(CNestedWaitCursor::IsShown());
  }
  EXPECT_FALSE(CNestedWaitCursor::IsShown());
}

} // namespace
} // namespace zelkor
