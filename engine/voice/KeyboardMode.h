#pragma once

/** How the synthesiser plays its voices: one voice retriggered per key (mono), one voice
    continuing from key to key (legato), one voice with VCO1 on the lowest and VCO2 on the
    highest held key (duo), or a voice per key within the polyphony (poly). The values are
    those of the "KeyboardMode" parameter. */
enum class KeyboardMode : int
{
    mono = 0,
    legato = 1,
    duo = 2,
    poly = 3
};
