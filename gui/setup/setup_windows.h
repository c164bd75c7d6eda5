#pragma once
// The setup windows in the main window's registry: tax lines, IRAS parameters, MOSQ split,
// voluntary CPF, fund class and global update.

#include "gui/app/window_registry.h"

namespace ye::gui {

void RegisterSetupWindows(WindowRegistry& registry);

}  // namespace ye::gui
