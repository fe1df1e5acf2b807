#pragma once

#include "tools/artwork/PanelArtBuiltins.h"

#include <vector>

// The browse page's button icons, white on a transparent ground, 64 x 64: the sort menu
// ("sort_icon.png"), the library refresh ("refresh_icon.PNG"), the patch folders
// ("folder_icon.png") and the clearing of every program change ("delete_icon.png").
std::vector<BuiltinImage> drawBrowsePageIcons();
