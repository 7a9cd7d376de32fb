#include "shell/Session.h"

namespace vora {

Session::Session(const DataFolder& folder) : folder_(folder), lock_(folder.lockPath()) {}

} // namespace vora
