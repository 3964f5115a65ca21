/*
 * Computes a form's sizes at a given density and carries a live form from one density to another.
 * A change makes all the new fonts, then updates the scale and the controls, and finally takes the
 * proposed rectangle and reads the real client size back.
 */
#include "app/toolkit/form_density.h"

#include "app/toolkit/description/scaling.h"

FormScale ScaleOfDescription(const FormDescription& description, int density) {
    return {density, ScaleValue(description.clientWidth, density, ReferenceDensity),
            ScaleValue(description.clientHeight, density, ReferenceDensity),
            ScaleValue(description.font.height, density, ReferenceDensity)};
}

void ChangeFormDensity(HWND form, FormScale& scale, const std::vector<std::unique_ptr<Control>>& controls,
                       int newDensity, const RECT& proposed) {
    newDensity = AtLeastLowestDensity(newDensity);
    const int oldDensity = scale.density;
    if (newDensity != oldDensity) {
        std::vector<HFONT> fonts;
        fonts.reserve(controls.size());
        for (const auto& control : controls) {
            // Until every font exists nothing else has changed, so a failure only has to delete
            // the fonts made so far.
            const HFONT font = control->MakeFontFor(newDensity, oldDensity);
            if (!font) {
                for (const HFONT made : fonts) DeleteObject(made);
                control->RaiseFontNotCreated();
            }
            fonts.push_back(font);
        }
        // Scaled from the current values, not the description: a font height of -11 at 96 becomes
        // -17 at 144, and -11 again on return.
        scale = {newDensity, ScaleValue(scale.clientWidth, newDensity, oldDensity),
                 ScaleValue(scale.clientHeight, newDensity, oldDensity),
                 ScaleValue(scale.fontHeight, newDensity, oldDensity)};
        for (std::size_t i = 0; i < controls.size(); ++i) controls[i]->ChangeDensity(newDensity, oldDensity, fonts[i]);
    }
    SetWindowPos(form, nullptr, proposed.left, proposed.top, proposed.right - proposed.left,
                 proposed.bottom - proposed.top, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client;
    GetClientRect(form, &client);
    // The proposed rectangle decides the size, so the client area measured here replaces the
    // computed one.
    scale.clientWidth = client.right;
    scale.clientHeight = client.bottom;
    // The controls were moved without repainting; draw everything anew.
    RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}
