#include "PeakLevelSource.h"

#ifdef _WIN32
#include "CoreAudioPeakSource.h"
#else
#include "PulsePeakSource.h"
#endif

namespace quintar {

std::unique_ptr<PeakLevelSource> CreatePeakLevelSource() {
#ifdef _WIN32
    return win32::CreateCoreAudioPeakSource(); // the default render endpoint's meter
#else
    return std::make_unique<PulsePeakSource>();
#endif
}

} // namespace quintar
