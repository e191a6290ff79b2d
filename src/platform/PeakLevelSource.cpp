#include "PeakLevelSource.h"

#include "PulsePeakSource.h"

namespace quintar {

std::unique_ptr<PeakLevelSource> CreatePeakLevelSource() {
    return std::make_unique<PulsePeakSource>();
}

} // namespace quintar
