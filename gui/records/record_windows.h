#pragma once
// The record windows in the main window's registry: linked employees, IR8A adjustments,
// benefits in kind and share options.

#include "gui/app/window_registry.h"

namespace ye::gui {

void RegisterRecordWindows(WindowRegistry& registry);

}  // namespace ye::gui
