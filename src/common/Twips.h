#pragma once
// Window and column sizes are stored in twips (1/1440 inch); the screen
// works in pixels of a logical DPI.

namespace quilvo {

inline constexpr double kTwipsPerInch = 1440.0;

// dpi > 0. Rounded to the nearest pixel.
int TwipsToPixels(double twips, double dpi);
// twips = px × 1440 / dpi, unrounded.
double PixelsToTwips(int pixels, double dpi);

} // namespace quilvo
