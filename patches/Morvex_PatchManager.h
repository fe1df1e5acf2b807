#pragma once

#include "patches/KVJuce_UniversalPatchManager.h"

/** The product's patch manager. Loading, saving and restoring patches arrive
    with patch management; engine objects already register with it through
    its generic base. */
class Morvex_PatchManager : public KVJuce_UniversalPatchManager
{
};
