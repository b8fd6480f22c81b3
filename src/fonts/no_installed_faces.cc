// Built without a way to ask the machine for its faces (Windows, for now, and the instrument): only
// the faces the settings name are used.
#include "fonts/face_sources.h"

namespace fonts {

std::unique_ptr<InstalledFaces> MakeInstalledFaces() { return nullptr; }

}  // namespace fonts
