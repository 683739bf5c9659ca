// How many processors this process may run on.
#pragma once

// The processors in the process's affinity mask, as the system reports them when the pass
// starts; at least 1, also when the system cannot tell.
int UsableProcessorCount() noexcept;
