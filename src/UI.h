#pragma once
#include <string>

#include "runtime/Value.h"

// The static hub: the game's shared constants, colour lists and the classes of its
// interface art. Asset classes read their library on first use, so the hub can name them
// before the package is found.
class UI {
    // A class of the package's art by library and symbol name.
    static rt::Value Asset(const char* aLibrary, const char* aSymbol);

public:
    UI() = delete;

    // Name of the embedded font of the flat family's aligned texts.
    static inline const std::string cFontName = "Bankir-Retro";

    // The flat palette by role: [0] main text, [1] the shadow's value, [2] over text, [3] frames,
    // [4] secondary text, [5] button text.
    static inline rt::Value cMainColors = rt::Value::list({0x867051, 0xBDAF93, 0xB0B0B0, 0xAC9C82, 0xAB9576, 0x8C8C8C});

    // The font symbol: its first child is the text field of the game's text style.
    static inline const rt::Value OFont = Asset("library", "OFont");
    // The text button's clip; its child iBorder is the border art.
    static inline const rt::Value OButMC = Asset("interface", "MCButton");
    // Frames of the list box, of a list element's selection and of the name input.
    static inline const rt::Value OChoosePBorder = Asset("interface", "ChoosePBorderM");
    static inline const rt::Value OSelectBorder = Asset("interface", "SelectBorderM");
    static inline const rt::Value OEnterBorder = Asset("interface", "EnterBorderM");
    // Arrows of the list box and of the spinner.
    static inline const rt::Value OUp = Asset("book", "Up");
    static inline const rt::Value ODown = Asset("book", "Down");
    static inline const rt::Value OLeft = Asset("book", "Left");
    static inline const rt::Value ORight = Asset("book", "Right");
    // Zoom on and off, pause and play: the pictures of the play window's check boxes.
    static inline const rt::Value OLoop = Asset("Loop", "Loop");
    static inline const rt::Value OUnLoop = Asset("Loop", "UnLoop");
    static inline const rt::Value OStop = Asset("Loop", "Stop");
    static inline const rt::Value OStart = Asset("Loop", "Start");
};
