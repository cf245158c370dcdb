// The cleaning level's outline for a held tool: while the player holds a
// cleaning tool, the trash it cleans is outlined by each piece's "HighLight"
// sibling under "Removable"; at every release in a cleaning scene all the
// outlines go. The level gives these to ToolDrag as its outline hook at start-up.
#pragma once

namespace garden {

class ToolDrag;

// Outlines, in a Cleaning Garden level, every shown piece the tool cleans; a
// branch already clipped is left out.
void OutlineTrashCleanedBy(ToolDrag& tool);
// In a cleaning scene, hides every outline under "Removable".
void HideTrashOutlines(ToolDrag& tool);

}  // namespace garden
