#pragma once

namespace quintar {

// Returns the heap's free memory to the system. Never fails visibly.
void TrimWorkingSet();

} // namespace quintar
