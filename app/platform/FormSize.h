// The form size on large screens: forms keep their designed size on a handheld screen.
#pragma once

namespace rozpisky {

struct FormSize {
    int SirkaFormulare = 0; // 0: the form's designed width
    int VyskaFormulare = 0; // 0: the form's designed height

    // Wider than 750 pixels: half the width, at most 750; taller than 550: a third of the height, at most 550.
    static FormSize forScreen(int screenWidth, int screenHeight) {
        FormSize s;
        if (screenWidth > 750)
            s.SirkaFormulare = screenWidth / 2 > 750 ? 750 : screenWidth / 2;
        if (screenHeight > 550)
            s.VyskaFormulare = screenHeight / 3 > 550 ? 550 : screenHeight / 3;
        return s;
    }
    bool operator==(const FormSize&) const = default;
};

} // namespace rozpisky
