/*
 * Learns contrast mode, background colour and brush in one step.
 */
#include "app/toolkit/form_colours.h"

void FormColours::Learn(const Colour& background) {
    highContrast_ = HighContrastOn();
    background_ = background;
    brush_ = Brush(background);
}
