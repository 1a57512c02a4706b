#pragma once

// Hands the heap memory the process has freed back to the system. A call's set-up and
// tear-down free their memory in scattered pieces the allocator keeps for itself; a dialer
// that runs all day calls this when it falls idle, so that its footprint returns to where it
// was before the call.
void ReturnFreedMemoryToSystem();
