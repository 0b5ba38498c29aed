#pragma once

// Registers the pictures, styles and fonts compiled into the program. They live in a static
// library, so the linker keeps them only when something calls this, once, before they are used.
void InitBrevaneResources();
