// Whether the program runs in a console window that Explorer opened for it alone (a double
// click, a shortcut, the Run box), which closes the moment the program ends.
#pragma once

bool StartedFromExplorer();
