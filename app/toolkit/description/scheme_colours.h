// Which colour a control's text is drawn in, under the user's colour scheme.
//
// A fixed colour is the description's choice for the usual schemes. Under
// high contrast, which people with low vision use, the scheme's colours
// must be the only ones, so a fixed text colour gives way to the scheme's
// colour for what the text is:
//
//   button caption, #008000            -> ButtonText
//   label with a click or a hand, #0000FF (a link) -> HotLight
//   any other control, a fixed colour  -> WindowText
//   any control, a system colour       -> that colour, as described
//
// Without high contrast every colour is the description's.
#pragma once

#include "app/toolkit/description/form_description.h"

Colour TextColourInScheme(const ControlDescription& control, const Colour& fontColour, bool highContrast);
