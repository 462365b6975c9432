/*
 * Scales lengths between twips and pixels: at 96 DPI, 1440 twips make 96 pixels.
 */
#include "common/Twips.h"
#include <cmath>

namespace quilvo {

int TwipsToPixels(double twips, double dpi)
{
    return int(std::lround(twips * dpi / kTwipsPerInch));
}

double PixelsToTwips(int pixels, double dpi)
{
    return pixels * kTwipsPerInch / dpi;
}

} // namespace quilvo
